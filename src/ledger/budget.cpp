#include "ledger/budget.h"

#include "common/date.h"
#include "ledger/balances.h"
#include "tables/categories.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

Budget::Budget(int annee, int mois) : mois_(annee, mois)
{
    ecritures_.Attend(mois_.Changements(), [this] { EcritMois(); });
}

namespace {

// "dd/mm/yyyy", checked already.
Date DateDuTexte(const std::string& texte)
{
    const auto n = [&texte](std::size_t debut, std::size_t longueur) {
        int v = 0;
        for (std::size_t i = debut; i < debut + longueur; ++i)
            v = v * 10 + (texte[i] - '0');
        return v;
    };
    return {n(6, 4), n(3, 2), n(0, 2)};
}

} // namespace

void Budget::Charge(const std::string& base)
{
    const bool lu = ecritures_.Charge(base);
    storeModifie_ = false;
    if (lu && apresChargement_)
        apresChargement_(ecritures_);
}

void Budget::Sauve(const std::string& base)
{
    EcritMois();
    ecritures_.Sauve(base);
}

void Budget::Enregistre()
{
    storeModifie_ = false;
    ecritures_.Marque();
    mois_.MarqueEcrit();
}

void Budget::EcritMois()
{
    // Seen first, so that the write-back's own changes of the store do not ask for it again.
    ecritures_.Vu();
    const std::uint64_t avant = ecritures_.Generation();
    if (mois_.EcritMois(ecritures_)) {
        storeModifie_ = true;
        // The balances kept by month follow that month alone, without a pass over the store.
        mouvements_.ApresEcriture(ecritures_, avant, mois_.Cle());
    }
}

void Budget::RelitMois()
{
    const bool enModif = mois_.EnModif();
    const int ligne = mois_.LigneModif();
    const auto avant = mois_.Cellules(ligne);
    EcritMois();
    LitMois();
    if (enModif)
        mois_.ReprendCorrection(ligne, avant);
}

void Budget::SetCompte(const std::string& nom, bool montre)
{
    VerifieNomCompte(nom); // before anything is written back
    if (montre)
        EcritMois();
    mois_.SetNomCompte(nom);
    if (montre)
        LitMois();
}

void Budget::AllerA(int annee, int mois)
{
    EcritMois();
    mois_.SetMois(annee, mois);
    LitMois();
}

void Budget::MoisSuivant()
{
    int annee = mois_.Annee(), mois = mois_.NumeroMois();
    ::MoisSuivant(annee, mois);
    AllerA(annee, mois);
}

void Budget::MoisPrecedent()
{
    int annee = mois_.Annee(), mois = mois_.NumeroMois();
    ::MoisPrecedent(annee, mois);
    AllerA(annee, mois);
}

void Budget::Soldes(std::vector<std::string>& comptes) const
{
    ::Soldes(comptes, ecritures_);
}

Budget::PosteSaisi Budget::PosteDe(const Saisie& saisie) const
{
    PosteSaisi p{nullptr, 0, saisie};
    Postes* postes = postes_ && !saisie.poste.empty() ? postes_() : nullptr;
    if (postes) {
        // Not in the table: filed as typed.
        if (const auto i = postes->Trouve(saisie.poste)) {
            p = {postes, *i, saisie};
            p.saisie.poste = MajusculeInitiale(postes->Noms()[*i]);
        }
    }
    return p;
}

bool Budget::Valide(const Saisie& saisie)
{
    Pas pas(pile_, mois_.EnModif() ? "la correction" : "la saisie");
    GardeMois(pas, *this);
    const PosteSaisi p = PosteDe(saisie);
    if (!mois_.Valide(p.saisie))
        return false;
    if (p.postes)
        p.postes->Marque(p.rang);
    pas.Termine();
    return true;
}

void Budget::Supprime(int rangee)
{
    Pas pas(pile_, "la suppression");
    GardeMois(pas, *this);
    mois_.Supprime(rangee);
    pas.Termine();
}

void Budget::Marque(int col, int rangee)
{
    Pas pas(pile_, "le pointage");
    GardeMois(pas, *this);
    mois_.Marque(col, rangee);
    pas.Termine();
}

TraceStockage::TraceStockage(Ecritures& store, const std::string& cle)
    : store_(store), lignes_(store.Releve(cle)), cles_{cle}, generation_(store.Generation())
{}

void TraceStockage::Garde(const std::string& cle)
{
    if (!cles_.insert(cle).second)
        return;
    LignesMois mois = store_.Releve(cle);
    if (store_.Generation() == generation_) {
        enAttente_.push_back(std::move(mois));
        return;
    }
    Fusionne();
    // Only the months kept changed since: every other line kept its order. A line of this
    // month has q others before it, the kept months left out, and so it has those q and the
    // kept lines that had at most q others before them.
    auto& k = lignes_;
    const LignesMois actuelles = store_.Releve(k.cles);
    std::size_t avant = 0, gardees = 0;
    for (auto& place : mois.places) {
        while (avant < actuelles.places.size() && actuelles.places[avant] < place)
            ++avant;
        const std::size_t q = place - avant;
        while (gardees < k.places.size() && k.places[gardees] - gardees <= q)
            ++gardees;
        place = static_cast<std::uint32_t>(q + gardees);
    }
    enAttente_.push_back(std::move(mois));
    Fusionne();
}

void TraceStockage::Fusionne() const
{
    if (enAttente_.empty())
        return;
    struct Ligne
    {
        std::uint32_t place, position;
        std::uint8_t longueur;
    };
    std::vector<Ligne> lignes;
    std::size_t n = lignes_.places.size();
    for (const auto& m : enAttente_)
        n += m.places.size();
    lignes.reserve(n);
    for (std::size_t i = 0; i < lignes_.places.size(); ++i)
        lignes.push_back({lignes_.places[i], lignes_.positions[i], lignes_.longueurs[i]});
    for (auto& m : enAttente_) {
        for (std::size_t i = 0; i < m.places.size(); ++i)
            lignes.push_back({m.places[i], m.positions[i], m.longueurs[i]});
        lignes_.cles.insert(lignes_.cles.end(), m.cles.begin(), m.cles.end());
    }
    enAttente_.clear();
    std::sort(lignes.begin(), lignes.end(), [](const Ligne& a, const Ligne& b) { return a.place < b.place; });
    lignes_.places.resize(n);
    lignes_.positions.resize(n);
    lignes_.longueurs.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        lignes_.places[i] = lignes[i].place;
        lignes_.positions[i] = lignes[i].position;
        lignes_.longueurs[i] = lignes[i].longueur;
    }
}

bool TraceStockage::Inchangee() const
{
    Fusionne();
    return store_.Releve(lignes_.cles) == lignes_;
}

std::size_t TraceStockage::Octets() const
{
    Fusionne();
    return sizeof *this + lignes_.Octets() + cles_.size() * (sizeof(std::string) + 2 * sizeof(void*));
}

void TraceStockage::Echange()
{
    Fusionne();
    LignesMois actuelles = store_.Releve(lignes_.cles);
    store_.Remet(lignes_);
    lignes_ = std::move(actuelles);
    generation_ = store_.Generation();
}

TraceMois::TraceMois(Budget& budget)
    : budget_(budget), etat_(budget.MoisAffiche().Cliche()),
      store_(budget.Registre(), budget.MoisAffiche().Cle()), storeModifie_(budget.StoreModifie()),
      lectures_(budget.MoisAffiche().Lectures())
{}

bool TraceMois::SurEcran() const
{
    const Mois& m = budget_.MoisAffiche();
    return m.NomCompte() == etat_.nomCompte && m.Annee() == etat_.annee && m.NumeroMois() == etat_.mois;
}

bool TraceMois::Inchangee() const
{
    return SurEcran() && !relire_ && budget_.MoisAffiche().Cliche() == etat_ && store_.Inchangee() &&
           budget_.StoreModifie() == storeModifie_;
}

void TraceMois::Echange()
{
    Mois& m = budget_.MoisAffiche();
    const bool surEcran = SurEcran();
    const bool relu = !surEcran || m.Lectures() != lectures_;
    if (!surEcran) {
        // The month on screen goes back to the store first, as at any change of month.
        budget_.EcritMois();
    }
    Mois::Etat actuel = surEcran ? m.Cliche() : Mois::Etat{};
    const bool storeModifie = budget_.StoreModifie();
    store_.Echange();
    budget_.SetStoreModifie(storeModifie_);
    storeModifie_ = storeModifie;
    if (relire_) {
        m.SetNomCompte(etat_.nomCompte);
        m.SetMois(etat_.annee, etat_.mois);
        m.LitMois(budget_.Registre());
    } else {
        m.Restaure(etat_);
    }
    if (relu && m.MoisModifie()) {
        budget_.EcritMois();
        budget_.LitMois();
    }
    if (surEcran) {
        etat_ = std::move(actuel);
    } else {
        // Not on screen, the month was whatever the store holds for it: read again the next
        // time.
        etat_.moisModifie = false;
    }
    relire_ = !surEcran;
    Fin();
}

std::size_t TraceMois::Octets() const
{
    std::size_t n = sizeof *this + store_.Octets() - sizeof store_;
    const auto texte = [](const std::string& t) { return t.capacity() > 15 ? t.capacity() : 0; };
    for (const auto& rangee : etat_.cellules)
        for (const auto& c : rangee)
            n += texte(c);
    for (const auto* liste : {&etat_.gardees, &etat_.fragments})
        for (const auto& l : *liste)
            n += sizeof l + texte(l);
    for (const auto& r : etat_.rangeesSansDate)
        for (const auto& l : r)
            n += sizeof l + texte(l);
    return n;
}

void GardeMois(Pas& pas, Budget& budget)
{
    pas.Garde(&budget, budget.MoisAffiche().Cle(), [&budget] { return std::make_unique<TraceMois>(budget); });
}

void GardeStockage(Pas& pas, Budget& budget, const std::string& cle)
{
    if (!pas.Pile())
        return;
    Ecritures& store = budget.Registre();
    if (auto* trace = dynamic_cast<TraceStockage*>(pas.Pile()->Piece(&store, std::string()))) {
        trace->Garde(cle);
        return;
    }
    // The month on screen among them: the step may write it back between the months it fills.
    pas.Garde(&store, std::string(), [&budget, &store] {
        return std::make_unique<TraceStockage>(store, budget.MoisAffiche().Cle());
    });
    if (auto* trace = dynamic_cast<TraceStockage*>(pas.Pile()->Piece(&store, std::string())))
        trace->Garde(cle);
}

SoldesMois Budget::SoldesDuMois(double ouverture, int auJour) const
{
    // A month changed on screen goes back to the store first, as for any reader, so that the
    // balances kept by month follow that write-back alone rather than a whole pass.
    (void)ecritures_.Taille();
    const auto& parMois = mouvements_.Pour(ecritures_, mois_.Code());
    // A month not changed since it was read is what the store holds for it, pending postings and
    // lines the grid cannot show included: the balances then agree with those of every account.
    if (!mois_.MoisModifie())
        return CalculeSoldes(parMois, mois_.Annee(), mois_.NumeroMois(), ouverture, nullptr, auJour);
    std::vector<RangeeSolde> ecran;
    for (int r = 0; r < mois_.NbLignes(); ++r)
        ecran.push_back({mois_.Cellule(ColDate, r), mois_.Cellule(ColDepenses, r),
                         mois_.Cellule(ColRecettes, r), mois_.Cellule(ColPointage, r)});
    return CalculeSoldes(parMois, mois_.Annee(), mois_.NumeroMois(), ouverture, &ecran, auJour);
}

void Budget::ClasseDansSonMois(const Saisie& saisie)
{
    if (!DateValide(saisie.date))
        throw std::runtime_error("Date incorrecte : " + saisie.date);
    const Date date = DateDuTexte(saisie.date);
    // The entry goes into its month read aside first: a refusal there leaves everything as it was.
    auto cible = std::make_unique<Mois>(date.annee, date.mois);
    cible->SetNomCompte(mois_.NomCompte());
    cible->LitMois(ecritures_);
    const bool correction = mois_.EnModif();
    const std::string marque = correction ? mois_.Cellule(ColPointage, mois_.LigneModif()) : std::string();
    const PosteSaisi p = PosteDe(saisie);
    cible->Valide(p.saisie, marque);

    Pas pas(pile_, correction ? "la correction" : "la saisie");
    GardeMois(pas, *this);
    GardeStockage(pas, *this, cible->Cle());
    if (correction)
        mois_.Supprime(mois_.LigneModif());
    EcritMois();
    if (cible->EcritMois(ecritures_))
        storeModifie_ = true;
    // Shown as the store now holds it: an undo then finds nothing on screen left to write back.
    mois_.SetMois(date.annee, date.mois);
    LitMois();
    if (p.postes)
        p.postes->Marque(p.rang);
    pas.Termine();
}

std::optional<std::pair<int, int>> Budget::AutreMois(const std::string& date) const
{
    if (!DateValide(date))
        return std::nullopt;
    const Date d = DateDuTexte(date);
    if (d.annee == mois_.Annee() && d.mois == mois_.NumeroMois())
        return std::nullopt;
    return std::pair{d.annee, d.mois};
}
