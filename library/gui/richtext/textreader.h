#pragma once

#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/pagesteps.h"

#include <QPointer>

class QAction;
class QKeyEvent;
class QMimeData;
class QMouseEvent;

// The read-only viewer of message chains. It shows no context menu of its
// own: it emits customContextMenuRequested for the window's menu. The
// windows make it read-only.
//
// Once a window hands it its Copy action, that action decides what may
// leave the reader by any way (the copy key, the clipboard, the mouse
// selection, a drag out): while it is disabled, or once it is gone, nothing
// leaves. Every copy by key and every drag out that is let through is
// counted once.
//
// A page handed over in parts shows in steps (PageSteps): its start at once,
// the rest between turns of the event loop. Export, print, print preview
// and find wait for the whole page.
class TextReader : public AbstractTextReader
{
    Q_OBJECT

public:
    explicit TextReader(QWidget* parent);

    void setCopyAction(QAction* copyAction);

    // Shows `page` in place of the content, in steps.
    void showPage(const HtmlParts& page);
    // Shows the page that `build` makes, built away from the user's thread
    // (PageSteps::show).
    void showPage(const PageProof::Build& build);
    // Whether part of the page shown last is still to be appended.
    bool pagePending() const { return m_pageSteps.pending(); }
    // Whether the page shown last shows as its plain text.
    bool pageShownPlain() const { return m_pageSteps.showsPlain(); }
    // Shown plain only because no program could check it.
    bool pageShownPlainUnchecked() const { return m_pageSteps.showsPlainUnchecked(); }

signals:
    // Every part of the page shown last is in.
    void pageWhole();

public slots:
    void copyToClipboard() override;
    void findText() override;
    void exportToTextFile(const QString& pathName) override;
    void exportToPdfFile(const QString& pathName) override;
    void print(const QString& fileName) override;
    void printPreview(const QString& fileName) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool copyAllowed() const;

    PageSteps m_pageSteps;
    bool m_copyGated;
    QPointer<QAction> m_copyAction;
    // Set by a left-button press: the text that the text edit asks for
    // before the button is released is for a drag.
    mutable bool m_leftButtonDown;
};
