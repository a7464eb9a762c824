#include "library/gui/richtext/plainshowing.h"

#include "library/gui/richtext/plainpage.h"

#include <QTextDocument>

#include <utility>

PlainShowing::PlainShowing(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice)
    : QObject(&document)
    , m_page(std::move(page))
    , m_notice(notice)
    , m_revision(document.revision())
{}

void PlainShowing::Mark(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice)
{
    Unmark(document);
    new PlainShowing(document, std::move(page), notice);
}

void PlainShowing::Unmark(QTextDocument& document)
{
    delete document.findChild<PlainShowing*>(QString(), Qt::FindDirectChildrenOnly);
}

const PlainShowing* PlainShowing::Current(const QTextDocument* document)
{
    if (!document) {
        return nullptr;
    }
    const auto* showing = document->findChild<PlainShowing*>(QString(), Qt::FindDirectChildrenOnly);
    return showing && showing->m_revision == document->revision() ? showing : nullptr;
}

const PlainPage* PlainShowing::Of(const QTextDocument* document)
{
    const PlainShowing* showing = Current(document);
    return showing ? showing->m_page.get() : nullptr;
}

QString PlainShowing::NoticeOf(const QTextDocument* document)
{
    const PlainShowing* showing = Current(document);
    return showing ? showing->m_notice : QString();
}
