#include "import/statement.h"

#include "import/fields.h"

void VerifieReleve(const Releve& r)
{
    if (!r.operations.empty())
        return;
    if (!r.refusees.empty())
        throw ErreurReleve(AvecLigne(r.refusees.front().ligne, r.refusees.front().message) +
                           (r.refusees.size() > 1 ? " (et " + std::to_string(r.refusees.size() - 1) +
                                                        " autres lignes illisibles)"
                                                  : std::string()));
    throw ErreurReleve("Ce relev\xE9 ne contient aucune op\xE9ration.");
}
