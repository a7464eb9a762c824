#include "library/gui/richtext/knownproperties.h"

#include <QMap>
#include <QVariant>

bool KnownFormat(const KnownProperty* known, std::size_t count, FormatKind kind, const QTextFormat& format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        bool written = false;
        for (const KnownProperty* each = known; each != known + count; ++each) {
            if (each->kind == kind && each->property == it.key()) {
                written = !each->written || each->written(format, it.key());
                break;
            }
        }
        if (!written) {
            return false;
        }
    }
    return true;
}
