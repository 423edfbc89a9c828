/*
 * Each mainWindow() call picks the target afresh, the installed sink or else one shared in-memory
 * object, so a reference kept across setMainWindow() still reaches the earlier one.
 */
#include "forms/MainWindowSink.h"

#include <QMap>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace forms {

namespace {
class MemorySink final : public MainWindowSink {
public:
    void setPanelText(int panel, const QString &text) override { m_panels[panel] = text; }
    // A panel never written reads as an empty string, and reading adds no entry.
    QString panelText(int panel) const override { return m_panels.value(panel); }
    void repaintStatus() override {}
    void setCaption(const QString &caption) override { m_caption = caption; }
    QString caption() const override { return m_caption; }
    void bringToFront() override {}
    void addMdiChild(QWidget *window, FrameKind) override { window->show(); }
    QWidget *widget() override { return nullptr; }

private:
    QMap<int, QString> m_panels{{1, u"준비"_s}, {2, u"COM1"_s}};
    QString m_caption = u"MOVAN"_s;
};

MemorySink &memorySink()
{
    // Texts survive a switch to another sink and back.
    static MemorySink s;
    return s;
}

MainWindowSink *g_sink = nullptr;
} // namespace

MainWindowSink &mainWindow()
{
    return g_sink ? *g_sink : memorySink();
}

void setMainWindow(MainWindowSink *sink)
{
    // Ownership stays with the caller, who must pass nullptr before destroying the sink.
    g_sink = sink;
}

} // namespace forms
