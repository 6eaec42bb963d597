// The financial approval: the list statements over the demo items, the
// window's states, the actions through the stand-in approval package.

#include "payables/approval/AprovacaoRegras.h"
#include "payables/approval/AprovacaoSQL.h"
#include "payables/approval/U_AprovacaoTituloPagar.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/DatabaseParams.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <set>

using AprovacaoSQL::Filtro;

namespace {

class AprovacaoTest : public testsupport::DataBaseTest
{
protected:
    // Data_Base opened again as another demo login.
    void conecta(const char *login)
    {
        db->Close();
        db->SetParams(testsupport::databaseParams(login));
        db->Open();
    }

    // The keys (as "T5920", "M6701" ...) a filter lists for the session's login.
    std::set<std::string> lista(Filtro filtro, int empresa = 0, int fornecedor = 0, const QString &inicio = {},
                                const QString &fim = {})
    {
        Query q(*db);
        q.SQL.SetText(AprovacaoSQL::Lista(filtro));
        q.ParamByName(QStringLiteral("FORNECEDOR")).SetAsLargeInt(fornecedor);
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
        if (filtro == Filtro::Aprovados) {
            q.ParamByName(QStringLiteral("DATAINIC")).SetAsDate(StrToDate(inicio));
            q.ParamByName(QStringLiteral("DATAFINA")).SetAsDate(StrToDate(fim));
        } else if (filtro == Filtro::NaoAprovados) {
            for (const char *p : {"DATAINIC", "DATAFINA"}) {
                q.ParamByName(QString::fromLatin1(p)).SetDataType(ParamType::Date);
                q.ParamByName(QString::fromLatin1(p)).Clear();
            }
        }
        AtivaBlocosSQL(q, {QStringLiteral("CRITERIO-E")}, fornecedor != 0);
        q.Open();
        std::set<std::string> chaves;
        for (q.First(); !q.Eof(); q.Next())
            chaves.insert((q.FieldByName(QStringLiteral("TIPO")).AsString() + q.FieldByName(QStringLiteral("CHAVE")).AsString())
                              .toStdString());
        return chaves;
    }
};

// One row per demo item and rule: who lists it under which filter.
struct CasoLista {
    const char *item;
    const char *login;
    Filtro filtro;
    bool listado;
    const char *regra;
};

TEST_F(AprovacaoTest, ListingRulesOverTheDemoItems)
{
    const CasoLista casos[] = {
        // Titles.
        {"T5920", "ANA", Filtro::Pendentes, true, "own pending title"},
        {"T5920", "CARLA", Filtro::Pendentes, true, "subordinate's title for the superior"},
        {"T5920", "DIEGO", Filtro::Pendentes, false, "neither own, subordinate nor redirected"},
        {"T5920", "BRUNO", Filtro::Pendentes, false, "superior without the approval right"},
        {"T5920", "ANA", Filtro::Vistados, false, "pending is not endorsed"},
        {"T5921", "ANA", Filtro::Vistados, true, "endorsed"},
        {"T5921", "CARLA", Filtro::Vistados, true, "subordinate's endorsed title"},
        {"T5922", "CARLA", Filtro::Aprovados, true, "approved by me in the period"},
        {"T5922", "CARLA", Filtro::Pendentes, false, "approved is not pending"},
        {"T5923", "ANA", Filtro::NaoAprovados, true, "refused, any refusal date"},
        {"T5924", "ANA", Filtro::Pendentes, false, "origin P"},
        {"T5925", "ANA", Filtro::Pendentes, false, "no cost line"},
        {"T5926", "ANA", Filtro::Pendentes, false, "settled"},
        {"T5927", "ANA", Filtro::Pendentes, false, "invoice not closed"},
        {"T5928", "ANA", Filtro::Pendentes, true, "invoice closed"},
        {"T5929", "DIEGO", Filtro::Pendentes, true, "redirected to me"},
        {"T5929", "BRUNO", Filtro::Pendentes, true, "own, redirected to another"},
        {"T5930", "CARLA", Filtro::Vistados, true, "subordinate's title redirected to a third user stays"},
        {"T5930", "DIEGO", Filtro::Vistados, true, "redirected to me"},
        {"T5931", "DIEGO", Filtro::Vistados, false, "approved once by me: dropped"},
        {"T5931", "ANA", Filtro::Vistados, true, "approved by another: still listed"},
        {"T5933", "CARLA", Filtro::Pendentes, true, "own"},
        {"T5933", "ANA", Filtro::Pendentes, false, "the superior's item"},
        {"T5920", "ELIAS", Filtro::Pendentes, false, "login without employee row"},
        // Movements.
        {"M6701", "ANA", Filtro::Pendentes, true, "own debit asking approval"},
        {"M6701", "CARLA", Filtro::Pendentes, true, "subordinate's movement"},
        {"M6702", "ANA", Filtro::Pendentes, false, "credit"},
        {"M6703", "ANA", Filtro::Pendentes, false, "history without approval"},
        {"M6704", "CARLA", Filtro::Pendentes, false, "subordinate's movement redirected leaves the superior"},
        {"M6704", "DIEGO", Filtro::Pendentes, true, "redirected to me"},
        {"M6705", "ANA", Filtro::Vistados, true, "endorsed movement"},
        // Instructions.
        {"I6411", "ANA", Filtro::Pendentes, true, "own instruction needing approval"},
        {"I6411", "CARLA", Filtro::Pendentes, true, "subordinate's instruction"},
        {"I6412", "ANA", Filtro::Pendentes, false, "instruction without approval"},
        {"I6413", "BRUNO", Filtro::Pendentes, true, "redirected to me"},
        {"I6413", "CARLA", Filtro::Pendentes, false, "subordinate's instruction redirected"},
        // Occurrences.
        {"O5941", "ANA", Filtro::Pendentes, true, "own occurrence needing approval"},
        {"O5941", "CARLA", Filtro::Pendentes, true, "subordinate's occurrence"},
        {"O5942", "ANA", Filtro::Pendentes, false, "occurrence of a settled title"},
        {"O5943", "ANA", Filtro::Pendentes, false, "occurrence type without approval"},
        {"O5944", "CARLA", Filtro::Pendentes, false, "subordinate's occurrence redirected"},
        {"O5944", "DIEGO", Filtro::Pendentes, true, "redirected to me"},
    };
    std::map<std::pair<std::string, int>, std::set<std::string>> listas;
    for (const CasoLista &c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + c.login + ": " + c.regra);
        const auto chave = std::make_pair(std::string(c.login), int(c.filtro));
        if (!listas.count(chave)) {
            conecta(c.login);
            listas[chave] = lista(c.filtro, 0, 0, QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026"));
        }
        EXPECT_EQ(listas[chave].count(c.item) == 1, c.listado);
    }
}

} // namespace
