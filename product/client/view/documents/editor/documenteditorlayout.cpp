/*
 * Arranges the editor's tool bars and docks from the settings store. apply() reads the options,
 * takes the bars and docks out of the window, puts back those with a usable area and sets their
 * visibility last. The placed flags it leaves are then combined with a fresh read of the display
 * options by enableToolBar() and urlDockWidgetShown(). A changed display option therefore counts
 * at the next call of these two, a changed area only after the next apply(), and before the first
 * apply() both treat everything as not shown.
 */
#include "product/client/view/documents/editor/documenteditorlayout.h"

#include "library/gui/framework/settings.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QString>
#include <QToolBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

// The window options and their defaults when nothing is stored.
const char* const StandardToolBarArea = "DocumentEditor/Options/StandardToolBarArea";
const char* const FormattingToolBarArea = "DocumentEditor/Options/FormattingToolBarArea";
const char* const IconToolBarArea = "DocumentEditor/Options/IconToolBarArea";
const char* const UrlAttachmentsDockWidgetArea = "DocumentEditor/Options/UrlAttachmentsDockWidgetArea";
const char* const RevisionHistoryDockWidgetArea = "DocumentEditor/Options/RevisionHistoryDockWidgetArea";
const char* const StandardToolBarDisplay = "DocumentEditor/Options/StandardToolBarDisplay";
const char* const FormattingToolBarDisplay = "DocumentEditor/Options/FormattingToolBarDisplay";
const char* const IconToolBarDisplay = "DocumentEditor/Options/IconToolBarDisplay";
const char* const UrlAttachmentsDockWidgetDisplay = "DocumentEditor/Options/UrlAttachmentsDockWidgetDisplay";
const char* const StandardToolBarBreak = "DocumentEditor/Options/StandardToolBarBreak";
const char* const FormattingToolBarBreak = "DocumentEditor/Options/FormattingToolBarBreak";
const char* const IconToolBarBreak = "DocumentEditor/Options/IconToolBarBreak";

// ACE_Singleton keeps one instance per pair of template arguments, so other code reaches this same
// store only with Settings and ACE_Null_Mutex together. The null mutex locks nothing: the first
// call must not run in two threads at once.
Settings& Options()
{
    return *ACE_Singleton<Settings, ACE_Null_Mutex>::instance();
}

bool OptionFlag(const char* key, bool defaultValue)
{
    return Options().value(QString::fromLatin1(key), defaultValue).toBool();
}

int OptionArea(const char* key, int defaultValue)
{
    return Options().value(QString::fromLatin1(key), defaultValue).toInt();
}

// Left, right, top or bottom; any other stored value leaves its bar or dock
// out of the window.
bool IsArea(int area)
{
    // Qt numbers tool bar areas and dock areas alike, left 1, right 2, top 4 and bottom 8, so one
    // test serves both. A combination such as 3, left with right, is refused, as is 0, because a
    // bar or dock stands in one area.
    return area == 1 || area == 2 || area == 4 || area == 8;
}

}  // namespace

// Nothing moves until apply() is called. The pointers must be set and stay valid as long as this
// object is used, since apply() dereferences them unchecked.
DocumentEditorLayout::DocumentEditorLayout(QMainWindow& window, const Parts& parts)
    : m_window(window)
    , m_parts(parts)
{}

void DocumentEditorLayout::apply()
{
    const int standardArea = OptionArea(StandardToolBarArea, Qt::TopToolBarArea);
    const int formattingArea = OptionArea(FormattingToolBarArea, Qt::TopToolBarArea);
    const int iconArea = OptionArea(IconToolBarArea, Qt::TopToolBarArea);
    const int urlArea = OptionArea(UrlAttachmentsDockWidgetArea, Qt::BottomDockWidgetArea);
    const int revisionArea = OptionArea(RevisionHistoryDockWidgetArea, Qt::LeftDockWidgetArea);
    const bool standardDisplay = OptionFlag(StandardToolBarDisplay, true);
    const bool formattingDisplay = OptionFlag(FormattingToolBarDisplay, true);
    const bool iconDisplay = OptionFlag(IconToolBarDisplay, false);
    const bool urlDisplay = OptionFlag(UrlAttachmentsDockWidgetDisplay, false);
    const bool standardBreak = OptionFlag(StandardToolBarBreak, false);
    const bool formattingBreak = OptionFlag(FormattingToolBarBreak, true);
    const bool iconBreak = OptionFlag(IconToolBarBreak, false);

    // Without this a bar whose stored area is no longer usable would stay where it stood. Qt hides
    // what it removes but does not delete it, so the same objects can be added again below.
    for (QToolBar* toolBar : {m_parts.standardToolBar, m_parts.formattingToolBar, m_parts.iconToolBar}) {
        m_window.removeToolBar(toolBar);
    }
    m_window.removeDockWidget(m_parts.urlDockWidget);
    m_window.removeDockWidget(m_parts.revisionHistoryDockWidget);

    const auto placeToolBar = [this](QToolBar* toolBar, int area, bool lineBreak) {
        if (!IsArea(area)) {
            return false;
        }
        m_window.addToolBar(static_cast<Qt::ToolBarArea>(area), toolBar);
        // The break goes to the end of the area and so acts on the bar added next. With the
        // defaults the standard and formatting bars share the first row at the top, and the icon
        // bar starts the second.
        if (lineBreak) {
            m_window.addToolBarBreak(static_cast<Qt::ToolBarArea>(area));
        }
        return true;
    };
    // Bars that share an area stand in the order of these calls.
    m_standardToolBarPlaced = placeToolBar(m_parts.standardToolBar, standardArea, standardBreak);
    m_formattingToolBarPlaced = placeToolBar(m_parts.formattingToolBar, formattingArea, formattingBreak);
    m_iconToolBarPlaced = placeToolBar(m_parts.iconToolBar, iconArea, iconBreak);

    m_urlDockWidgetPlaced = IsArea(urlArea);
    if (m_urlDockWidgetPlaced) {
        m_window.addDockWidget(static_cast<Qt::DockWidgetArea>(urlArea), m_parts.urlDockWidget);
    }
    // No placed flag is kept here, since this dock has no display option: it ends hidden wherever
    // it stands.
    if (IsArea(revisionArea)) {
        m_window.addDockWidget(static_cast<Qt::DockWidgetArea>(revisionArea), m_parts.revisionHistoryDockWidget);
    }

    // Placing and showing are separate: by default the icon bar gets its place at the top but
    // stays hidden.
    m_parts.standardToolBar->setVisible(m_standardToolBarPlaced && standardDisplay);
    m_parts.formattingToolBar->setVisible(m_formattingToolBarPlaced && formattingDisplay);
    m_parts.iconToolBar->setVisible(m_iconToolBarPlaced && iconDisplay);
    m_parts.urlDockWidget->setVisible(m_urlDockWidgetPlaced && urlDisplay);
    m_parts.revisionHistoryDockWidget->hide();
}

// The bar is recognised by its pointer; one that is not among the three would be enabled but
// hidden. The defaults repeat those in apply() and must change together with them, or a bar with
// nothing stored would show after one call and hide after the other.
void DocumentEditorLayout::enableToolBar(QToolBar* toolBar) const
{
    bool shown = false;
    if (toolBar == m_parts.standardToolBar) {
        shown = m_standardToolBarPlaced && OptionFlag(StandardToolBarDisplay, true);
    } else if (toolBar == m_parts.formattingToolBar) {
        shown = m_formattingToolBarPlaced && OptionFlag(FormattingToolBarDisplay, true);
    } else if (toolBar == m_parts.iconToolBar) {
        shown = m_iconToolBarPlaced && OptionFlag(IconToolBarDisplay, false);
    }
    toolBar->setEnabled(true);
    toolBar->setVisible(shown);
}

bool DocumentEditorLayout::urlDockWidgetShown() const
{
    return m_urlDockWidgetPlaced && OptionFlag(UrlAttachmentsDockWidgetDisplay, false);
}
