#pragma once
// frmLabel "라벨지": the label preview beside the label-format form, and the module routines
// that lay it out from store::WorkingFormat and read it back. The preview draws PreviewLayout
// at 15 twips a pixel; the operator drags its boxes and resizes it to change the label.
#include "labelformat/LabelModel.h"

#include <QWidget>

#include <optional>

namespace labelformat {

class LabelForm;

// False at start. A caller that changes the record sets LayoutReady false and calls
// ShowLabelLayout, which sets it again; while it is false, a resize changes nothing.
extern bool LayoutReady;
// The label-format editor's unsaved-changes flag; every read-back sets it.
extern bool ChangeFlag;
// The one model of the label, which the open preview shows.
extern LabelModel PreviewLayout;

// Lays PreviewLayout out from store::WorkingFormat and fits the open preview to the label.
void showLabelLayout();
// Reads the label's size and every element's place from PreviewLayout back into
// store::WorkingFormat; sets ChangeFlag.
void readLabelLayout();

class LabelWindow final : public QWidget {
    Q_OBJECT
public:
    // Loads: lays itself out from store::WorkingFormat. form may be null (no form to ask).
    explicit LabelWindow(LabelForm *form, QWidget *parent = nullptr);
    ~LabelWindow() override;

    // The form is closing: the preview goes with it. Any other close is refused while the
    // form is open.
    void closeWithForm();

    // Where the pointer was pressed on a box, in twips.
    QPointF dragStart() const { return {m_dragStartX, m_dragStartY}; }
    bool dragging() const { return m_drag.has_value(); }

    // Sets the window to the label's size as the program does, which is not a resize of the
    // label by the operator.
    void fitToLabel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drop(Element dragged, QPointF point);

    LabelForm *m_form;
    bool m_shown = false;
    bool m_sizing = false;
    bool m_closingWithForm = false;
    std::optional<Element> m_drag;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    float m_dragStartX = 0, m_dragStartY = 0; // DragStartX, DragStartY
    QPointF m_pointer;                          // where the dragged outline follows
};

} // namespace labelformat
