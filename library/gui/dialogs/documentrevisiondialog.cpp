/*
 * The constructor does all the work: it turns the revision text into a window title, stacks the
 * reader, a line and the button box, and then starts filling the reader. The content does not go
 * into the text edit directly but through a PageSteps object working on a TextDocument. After that
 * only the Close button has a connection.
 */
#include "library/gui/dialogs/documentrevisiondialog.h"

#include "library/gui/framework/horizontalline.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/utils.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/pagesteps.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QIcon>
#include <QTextEdit>
#include <QVBoxLayout>

DocumentRevisionDialog::DocumentRevisionDialog(const QString& documentName,
                                               const QString& revision,
                                               const QString& content,
                                               QWidget* parent)
    : QDialog(parent)
    , m_documentName(documentName)
    , m_revision(revision)
    , m_content(content)
    , m_contentTextEdit(new AbstractTextReader(this))
    , m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Close, this))
{
    // Parsing the text as UTC lets toLocalTime() shift it to the user's zone: 12:00 UTC is shown
    // as 14:00 at UTC+2.
    const QDateTime documentRevisionDateTimeUTC =
        utils::GetDateTimeFromStringDateTime(m_revision.toUtf8().toStdString(), Qt::UTC);
    if (documentRevisionDateTimeUTC.isValid()) {
        const QString localRevision =
            documentRevisionDateTimeUTC.toLocalTime().toString(Linguist::tr("QDateTimeFormat"));
        setWindowTitle(tr("WindowTitle").arg(m_documentName, localRevision));
    } else {
        qWarning("DocumentRevisionDialog::DocumentRevisionDialog: not documentRevisionDateTimeUTC.isValid()");
    }
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/revision.png")));
    setMinimumSize(800, 600);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_contentTextEdit);
    layout->addWidget(utils::CreateHorizontalLine(this));
    layout->addWidget(m_buttonBox);

    // A body from the server: it loads only what a text document may, in the
    // bounded form and in steps, and the tool tips of its words show as typed.
    auto* shown = new TextDocument(m_contentTextEdit);
    m_contentTextEdit->setDocument(shown);
    auto* steps = new PageSteps(*shown);
    steps->setViewer(m_contentTextEdit);
    // The lambda keeps its own copy of the content, so it does not depend on the dialog's member
    // whenever it is called.
    steps->show([content = m_content] { return richtextintake::BoundedBody(content).stepParts(); });
    m_contentTextEdit->setReadOnly(true);
    // This must follow setReadOnly(true), which itself sets flags that allow selection with the
    // mouse; in the other order the text would be selectable.
    m_contentTextEdit->setTextInteractionFlags(Qt::NoTextInteraction);

    // Close has the reject role, so its click arrives as rejected().
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
}
