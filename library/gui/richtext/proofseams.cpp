#include "library/gui/richtext/proofseams.h"

#include "library/gui/richtext/proofprocess.h"

#include <mutex>
#include <utility>

namespace {

// One for the process, as the spare program started ahead of need
// (SpareProof) is: a worker reads the seams its proof was made with, never
// these.
struct ProgramSeams
{
    std::mutex mutex;
    ProofSeams seams;
};

// Never destroyed: a window may still begin a page as the process's statics
// are torn down.
ProgramSeams& TheProgramSeams()
{
    static ProgramSeams* const seams = new ProgramSeams;
    return *seams;
}

}  // namespace

ProofSeams ProofSeams::OfProgram()
{
    ProgramSeams& program = TheProgramSeams();
    const std::lock_guard<std::mutex> lock(program.mutex);
    return program.seams;
}

void ProofSeams::SetForProgram(ProofSeams seams)
{
    ProgramSeams& program = TheProgramSeams();
    bool newProgram = false;
    QString childProgram = seams.childProgram;
    QStringList childArguments = seams.childArguments;
    {
        const std::lock_guard<std::mutex> lock(program.mutex);
        newProgram =
            program.seams.childProgram != seams.childProgram || program.seams.childArguments != seams.childArguments;
        program.seams = std::move(seams);
    }
    if (newProgram) {
        SetProofProgram(childProgram, childArguments);
    }
}
