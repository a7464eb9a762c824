#include "library/gui/richtext/plainshowing.h"

#include "library/gui/richtext/plainpage.h"

#include <QTextDocument>

#include <utility>

PlainShowing::PlainShowing(QTextDocument& document, std::shared_ptr<const PlainPage> page)
    : QObject(&document)
    , m_page(std::move(page))
    , m_revision(document.revision())
{}

void PlainShowing::Mark(QTextDocument& document, std::shared_ptr<const PlainPage> page)
{
    Unmark(document);
    new PlainShowing(document, std::move(page));
}

void PlainShowing::Unmark(QTextDocument& document)
{
    delete document.findChild<PlainShowing*>(QString(), Qt::FindDirectChildrenOnly);
}

const PlainPage* PlainShowing::Of(const QTextDocument* document)
{
    if (!document) {
        return nullptr;
    }
    const auto* showing = document->findChild<PlainShowing*>(QString(), Qt::FindDirectChildrenOnly);
    return showing && showing->m_revision == document->revision() ? showing->m_page.get() : nullptr;
}
