/*
 * Tests a password against a minimum length and four classes of characters. Assess runs the tests
 * of ClassRules in order and records each result beside the count of classes met, from which
 * Assessment works out whether the password is acceptable and which classes are optional.
 */
#include "product/client/view/account/passwordrules.h"

#include <QRegularExpression>

namespace passwordrules {
namespace {

bool PasswordLowercaseRequirement(const QString& password)
{
    static const QRegularExpression lowercase(QStringLiteral("[a-z]"));
    return password.contains(lowercase);
}

bool PasswordUppercaseRequirement(const QString& password)
{
    static const QRegularExpression uppercase(QStringLiteral("[A-Z]"));
    return password.contains(uppercase);
}

bool PasswordNumberRequirement(const QString& password)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    return password.contains(digit);
}

bool PasswordSymbolRequirement(const QString& password)
{
    const QLatin1String symbols(Symbols);
    for (const QChar character : password) {
        // Characters outside ASCII are turned away before the search, so it compares plain ASCII
        // codes.
        if (character.unicode() < 0x80 && symbols.contains(character)) {
            return true;
        }
    }
    return false;
}

}  // namespace

const char Symbols[] = "!#$%&()*+,-./:;<=>?@[\\]^_`{|}~";

// An entry's index is also its index in Assessment::classes and must match the order of the wizard
// page's classCheckBoxes.
const std::array<ClassRule, ClassCount> ClassRules = {{
    {"PasswordLowercaseRequirement", "passwordLowercaseRequirement", PasswordLowercaseRequirement},
    {"PasswordUppercaseRequirement", "passwordUppercaseRequirement", PasswordUppercaseRequirement},
    {"PasswordNumberRequirement", "passwordNumberRequirement", PasswordNumberRequirement},
    {"PasswordSymbolRequirement", "passwordSymbolRequirement", PasswordSymbolRequirement},
}};

Assessment Assess(const QString& password)
{
    Assessment assessment;
    assessment.length = password.size() >= MinimumLength;
    // There is no early exit, because callers show every class, met or not. "Abc123" meets the
    // first three, so classesMet is 3.
    for (int rule = 0; rule < ClassCount; ++rule) {
        assessment.classes[rule] = ClassRules[rule].met(password);
        assessment.classesMet += assessment.classes[rule] ? 1 : 0;
    }
    return assessment;
}

}  // namespace passwordrules
