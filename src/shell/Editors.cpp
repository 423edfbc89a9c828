/*
 * Maps each editor id to its menu entry and to the functions that build its window and bring it
 * forward. The rows live in one modifiable table, so a replaced create function is used from the
 * next time that editor is built.
 */
#include "shell/Editors.h"

#include "editors/ItemForm.h"
#include "editors/JumjuForm.h"
#include "editors/KanggoForm.h"
#include "forms/Guard.h"
#include "labelformat/FormatForm.h"
#include "presets/SheetWindow.h"
#include "romswitch/SwitchWindow.h"
#include "shell/MainWindow.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace shell {

std::array<EditorEntry, 6> &editorTable()
{
    // Editors still to come are nullptr rows.
    static std::array<EditorEntry, 6> table{{
        {Editor::Item, u"mnu_Input_Item"_s, u"단품입력"_s, true,
         [](QWidget *frame) -> QWidget * { return new editors::ItemForm(frame); }, nullptr},
        {Editor::Kanggo, u"mnu_Input_Kanggo"_s, u"광고문"_s, true,
         [](QWidget *frame) -> QWidget * { return new editors::KanggoForm(frame); }, nullptr},
        {Editor::Jumju, u"mnu_Input_Jumju"_s, u"점명 주소"_s, false,
         [](QWidget *) -> QWidget * { return new editors::JumjuForm; }, nullptr},
        {Editor::Preset, u"mnu_Input_Preset"_s, u"프리세트키"_s, false,
         [](QWidget *) -> QWidget * { return new presets::SheetWindow; }, nullptr},
        {Editor::Format, u"mnu_Input_Format"_s, u"라벨 포맷"_s, false,
         [](QWidget *frame) -> QWidget * {
             // "저장" opens the editor again through the menu entry's own opener.
             QPointer<MainWindow> main = qobject_cast<MainWindow *>(frame);
             // The callback holds a guarded pointer, which turns null once the main window is
             // destroyed; a save after that reopens nothing. It is null from the start if the
             // frame is not a MainWindow.
             return new labelformat::FormatForm([main] {
                 if (main)
                     forms::guarded([&] { main->openEditor(Editor::Format); });
             });
         },
         [](QWidget *window) {
             if (auto *form = qobject_cast<labelformat::FormatForm *>(window))
                 form->toFront();
         }},
        {Editor::Config, u"mnu_Input_Config"_s, u"롬 스위치"_s, false,
         [](QWidget *) -> QWidget * { return new romswitch::SwitchWindow; }, nullptr},
    }};
    return table;
}

EditorEntry &editorEntry(Editor id)
{
    // The id is used directly as the row index: Editor::Format is 4 and picks the fifth row. Rows
    // must therefore stay in the order of the enumerators.
    return editorTable()[static_cast<std::size_t>(id)];
}

} // namespace shell
