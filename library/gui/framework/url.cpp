/*
 * Tests whether an address uses https and can rewrite its scheme; an empty or invalid address does
 * not count as secure.
 */
#include "library/gui/framework/url.h"

namespace {

const QString SecureScheme = QStringLiteral("https");

}  // namespace

Url::Url(const QUrl& url)
    : QUrl(url)
{}

Url::Url(const QString& text)
    : QUrl(text, QUrl::TolerantMode)
{}

bool Url::isSecure() const
{
    return !isEmpty() && isValid() && scheme().toLower() == SecureScheme;
}

bool Url::trySecure(bool& changed)
{
    changed = false;
    if (isEmpty() || !isValid()) {
        return false;
    }
    if (scheme() != SecureScheme) {
        setScheme(SecureScheme);
        changed = true;
    }
    return isSecure();
}

Url::operator std::string() const
{
    return toString().toStdString();
}
