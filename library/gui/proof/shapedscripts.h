#pragma once

#include <QChar>
#include <QFutureWatcher>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTextObjectInterface>

#include <functional>

class QPainter;
class QRectF;
class QTextDocument;
class QTextFormat;

// Which scripts the toolkit shapes in some installed font, read from the fonts away from the user's thread.
//
// The toolkit shapes some scripts (Syriac, Thaana, those of India and Sri Lanka, Khmer, N'Ko: NeedsTables) only in a
// font whose tables name the script. Where no installed font's do, the thread that first lays out a letter of such
// a script in a font tries every installed font for it, each loaded and dropped (0.3-1 s of the thread's own
// processor time where a few hundred fonts are installed, the toolkit's font lock held throughout), and draws a
// box for each letter in the end; once for each font and script on each thread, since each thread keeps its fonts
// apart. So the scripts that the installed fonts' tables name are read here first, once for the process, on a thread
// of its own that holds the lock for one font at a time; a window shows a letter of a script that none names as the
// box it would end as (PlainPage::shownStep), at no cost, and shows no letter of a script that needs the tables
// before they are read. Reading them takes a few milliseconds for each installed font.
class ShapedScripts : public QObject
{
    Q_OBJECT

public:
    enum class Verdict
    {
        // The fonts' tables are not read yet.
        Unknown,
        // Shaped in an installed font, or needing no tables.
        Shaped,
        // Shown as boxes: no installed font's tables name it.
        Boxed,
    };

    explicit ShapedScripts(QObject* parent = nullptr);
    ~ShapedScripts() override;

    // Starts reading the installed fonts' tables, unless they are read or being read, where `text` holds a letter
    // of a script that needs them; learned() tells once they are read.
    void learn(const QString& text);
    // Whether the verdict on every script of `text` is known.
    static bool Knows(const QString& text);
    static Verdict VerdictOf(QChar::Script script);
    // `text` with each letter of a script that no installed font shapes as a box (U+25A1, and a zero-width
    // non-joiner U+200C in place of the low surrogate of a pair), so that every position stands where it stood.
    static QString Boxed(QString text);
    // `html` with each letter of its text (not of its markup) of a script that no installed font shapes as the box
    // the toolkit would end by drawing for it, a display mark that gives the letter back as the page leaves
    // (displaymarks::Boxed): a rich page shown to be read lays out no such letter, in the window or in its proof.
    // Written as `html` where it holds none.
    static QString BoxedHtml(const QString& html);
    // `html` with each such letter as a bare box (U+25A1), no mark: what the program that proves a step lays out
    // where the window lays out the letters themselves (PageProof).
    static QString BareBoxedHtml(const QString& html);
    // Each letter of `document` of a script that no installed font shapes as the box the toolkit would end by
    // drawing for it, drawn by the document's layout (LetterBoxes) in place of a character, once the verdicts on
    // its scripts are known (awaitVerdicts). For a print of what leaves a window (on paper, in a preview, to a
    // PDF): laid out on the user's thread, such a letter would try every installed font first. The print draws
    // what the toolkit's own would, a box, and a PDF's text holds what the toolkit's own would, nothing for the
    // letter: the toolkit draws its box as a shape, where a U+25A1 would put a letter of its own in the text.
    static void BoxLetters(QTextDocument& document);
    // The same where `document` shows what `stored` holds, each position where it stands (a plain page's steps,
    // shown as shownStep gives them).
    static void BoxLetters(QTextDocument& document, const QString& stored);
    // Holds the calling thread (a proof's worker: no object of its own) until the verdict on every script of `text`
    // is known, the tables read on their own thread, or `gone` says the wait is over; whether they are known.
    static bool AwaitVerdicts(const QString& text, const std::function<bool()>& gone);
    // Holds the caller until the tables that learn() waits for are read.
    void waitUntilLearned();
    // Holds the caller until the verdict on every script of `text` is known (Knows), the tables read on their own
    // thread: for a road that lays `text` out at once, on the caller's thread (a print).
    void awaitVerdicts(const QString& text);
    // The installed fonts whose tables were read so far (once for the process).
    static int FontsRead();
    // Waits up to `milliseconds` for the thread that reads the tables to end; whether none runs any more. The
    // process must not take down the toolkit under it.
    static bool EndLearning(int milliseconds);
    // Whether the toolkit shapes `script` only in a font whose tables name it.
    static bool NeedsTables(QChar::Script script);

signals:
    // The tables that learn() waits for are read.
    void learned();

private:
    QFutureWatcher<void> m_watcher;
};

// Lays out and draws a run of letters that ShapedScripts::BoxLetters replaced by one object: a box for each letter,
// as high as the run's font rises above its base line.
class LetterBoxes : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit LetterBoxes(QObject* parent);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter,
                    const QRectF& rect,
                    QTextDocument* document,
                    int position,
                    const QTextFormat& format) override;
};
