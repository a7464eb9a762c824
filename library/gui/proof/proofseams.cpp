/*
 * Keeps seams on a QObject as a child object, so that they live as long as their holder, and finds
 * them by walking from an object up through its parents.
 */
#include "library/gui/proof/proofseams.h"

#include "library/gui/proof/proofprocess.h"

#include <QObject>

#include <utility>

namespace {

// Seams given to an object (ProofSeams::Give): a child of it.
class GivenSeams : public QObject
{
public:
    GivenSeams(QObject& holder, ProofSeams seams)
        : QObject(&holder)
        , m_seams(std::move(seams))
    {}

    ProofSeams m_seams;
};

GivenSeams* GivenTo(const QObject& holder)
{
    for (QObject* child : holder.children()) {
        if (auto* given = dynamic_cast<GivenSeams*>(child)) {
            return given;
        }
    }
    return nullptr;
}

}  // namespace

QString ProofSeams::program() const
{
    return childProgram.isEmpty() ? ProofProgram() : childProgram;
}

void ProofSeams::Give(QObject& holder, ProofSeams seams)
{
    // Replaced in place, so a holder has one GivenSeams at most and GivenTo's first match is the
    // only one.
    if (GivenSeams* given = GivenTo(holder)) {
        given->m_seams = std::move(seams);
        return;
    }
    // The holder owns it as its parent and deletes it.
    new GivenSeams(holder, std::move(seams));
}

ProofSeams ProofSeams::Of(const QObject* from)
{
    for (const QObject* object = from; object; object = object->parent()) {
        if (const GivenSeams* given = GivenTo(*object)) {
            return given->m_seams;
        }
    }
    return ProofSeams{};
}
