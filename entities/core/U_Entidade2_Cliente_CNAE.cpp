/*
 * Keeps the customer's list of CNAE activities and, where configured, derives the customer's
 * final-consumer flag from it. Adding and removing follow the same path: the customer is stored,
 * the list is written, and Atualiza brings everything up to date. The flag is written straight to
 * KAVRO_FIN.CLIENTE without passing through the customer query, so the customer's row has to be
 * reloaded after it.
 */
#include "entities/core/U_Entidade2_Cliente_CNAE.h"

#include "entities/core/PartesCliente.h"
#include "entities/core/PreferenciasCliente.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

const char *const Atividades = R"(SELECT /*PRG#4358*/ CC.*,
       C.CODIGO_CNAE,
       C.DESCRICAO,
       C.REVENDA
  FROM KAVRO_VEN.CNAE_CLIENTE CC
  JOIN KAVRO_VEN.CNAE C ON C.ID_CNAE = CC.ID_CNAE
 WHERE CC.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY C.CODIGO_CNAE)";
// Only the key and the two codes are written. CODIGO_CNAE, DESCRICAO and REVENDA come from the
// join and serve the grid alone.
const TabelaGravada TabelaAtividade{"KAVRO_VEN.CNAE_CLIENTE",
                                    {"ID_CNAE_CLIENTE"},
                                    {{"CODIGO_CLIENTE", nullptr, nullptr, true}, {"ID_CNAE", nullptr, nullptr, true}},
                                    "/*PRG#4358*/"};

} // namespace

void CriaCNAECliente(TF_Entidade2_Cliente &Janela)
{
    new CNAECliente(Janela);
}

CNAECliente::CNAECliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("CNAECliente"));
    TabSheet *ts = Janela.PaginaPreferencias(QStringLiteral("tsCNAE"));
    Q_CNAECliente = Consulta(&Janela, QStringLiteral("Q_CNAECliente"), QString::fromUtf8(Atividades), TabelaAtividade);
    // The key and the customer are filled in for every new row, so B_AddCNAEClick has only ID_CNAE
    // left to set.
    Q_CNAECliente->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_CNAE_CLIENTE")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_CNAE_CLIENTE")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };
    CXG_CNAE = new DBGrid(ts, QStringLiteral("CXG_CNAE"), Q_CNAECliente);
    CXG_CNAE->AddColumn(QStringLiteral("CODIGO_CNAE"), QStringLiteral("Código"), 90);
    CXG_CNAE->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 420);
    CXG_CNAE->AddColumn(QStringLiteral("REVENDA"), QStringLiteral("Revenda"), 70)->CheckBox = true;
    CXG_CNAE->SetReadOnly(true);
    ts->AddRow(CXG_CNAE);
    QWidget *barra = Barra(ts);
    B_AddCNAE = Botao(barra, QStringLiteral("B_AddCNAE"), QStringLiteral("Adiciona"));
    B_ExcluiCNAE = Botao(barra, QStringLiteral("B_ExcluiCNAE"), QStringLiteral("Exclui"));
    B_AddCNAE->OnClick = [this](QObject *s) { B_AddCNAEClick(s); };
    B_ExcluiCNAE->OnClick = [this](QObject *s) { B_ExcluiCNAEClick(s); };
}

void CNAECliente::Abre()
{
    AbreLista(Q_CNAECliente);
}

// The order matters: the flag is computed from the stored activities, and the customer is reloaded
// last so that its window shows the new flag.
void CNAECliente::Atualiza()
{
    AbreLista(Q_CNAECliente);
    AtualizaConsumidorFinal();
    janela.RecarregaCliente();
}

// The customer is stored first: reading its row again afterwards drops
// nothing the clerk typed.
void CNAECliente::B_AddCNAEClick(QObject *)
{
    if (!B_AddCNAE->isEnabled() || !GravaAntesDoFilho(Q_CNAECliente))
        return;
    // The NOT EXISTS leaves out activities the customer already has, so the same one cannot be
    // picked twice. The customer's code is put into the text as a whole number.
    const Variant codigo = TF_PesquisaGlobal5->Open(
        QStringLiteral(" SELECT C.CODIGO_CNAE \"Código\", SUBSTR(C.DESCRICAO, 1, 250) \"Descrição\", "
                       "CASE C.REVENDA WHEN 1 THEN 'Sim' ELSE 'Não' END \"Revenda\" FROM KAVRO_VEN.CNAE C   WHERE NOT "
                       "EXISTS(SELECT 1 FROM KAVRO_VEN.CNAE_CLIENTE CC WHERE CC.ID_CNAE = C.ID_CNAE AND CC.CODIGO_CLIENTE = %1 ) "
                       " ORDER BY C.ID_CNAE ")
            .arg(qint64(CodigoCliente().toDouble())),
        1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    // The look-up returns the visible CODIGO_CNAE, while the link stores ID_CNAE, so the code is
    // translated before a row is added. When no id is found, Abort leaves the list unchanged.
    const Variant id = ValorSQL("SELECT /*PRG#4358*/ ID_CNAE FROM KAVRO_VEN.CNAE WHERE CODIGO_CNAE = :CODIGO", {{"CODIGO", codigo}});
    if (id.isNull()) {
        Dialogs::MessageDlg(QStringLiteral("Código CNAE não encontrado! Por favor, verifique."), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    Q_CNAECliente->Append();
    Q_CNAECliente->FieldByName(QStringLiteral("ID_CNAE")).SetValue(id);
    Q_CNAECliente->Post();
    // If the list could not be written, the flag is not recomputed and the customer is not
    // reloaded.
    if (!GravaLista(Q_CNAECliente))
        return;
    Atualiza();
}

void CNAECliente::B_ExcluiCNAEClick(QObject *)
{
    if (!B_ExcluiCNAE->isEnabled() || !Q_CNAECliente->Active() || Q_CNAECliente->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir o registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        throw Abort();
    // The customer is stored only after the user has confirmed, and the row is removed only if
    // that succeeded. A failure in either step leaves the flag alone.
    if (!GravaAntesDoFilho(Q_CNAECliente) || !ExcluiDaLista(Q_CNAECliente))
        return;
    Atualiza();
}

// Written in the entity window's transaction, behind a savepoint.
void CNAECliente::AtualizaConsumidorFinal()
{
    // Unless this setting is 1, the flag is left as it stands, whatever the activities say.
    if (RetornaConfiguracao(QStringLiteral("atualiza_consumidor_final")).toInt() != 1)
        return;
    // Counts all activities and those marked as resale: three activities with one resale give 3
    // and 1. An aggregate without GROUP BY returns one row even when nothing matches, so a
    // customer without activities gives 0 and 0 and both fields can still be read.
    const auto q = AbreSQL("SELECT /*PRG#4358*/ COUNT(*) AS ATIVIDADES, COUNT(*) FILTER (WHERE C.REVENDA = 1) AS REVENDA "
                           "FROM KAVRO_VEN.CNAE_CLIENTE CC JOIN KAVRO_VEN.CNAE C ON C.ID_CNAE = CC.ID_CNAE "
                           "WHERE CC.CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)",
                           {{"CODIGO_CLIENTE", CodigoCliente()}});
    const int consumidor = ConsumidorFinalPelasAtividades(q->Fields(0).AsInteger(), q->Fields(1).AsInteger());
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    // If the update throws, Release is not reached and the savepoint goes out of scope unreleased,
    // which limits the failure to this statement and spares the earlier work of the transaction.
    ScopedSavepoint ponto(*db, QStringLiteral("consumidor_final"));
    Query u(QStringLiteral("Data_Base"));
    u.SQL.SetText(QStringLiteral("UPDATE /*PRG#4358*/ KAVRO_FIN.CLIENTE SET CONSUMIDOR_FINAL = CAST(:CONSUMIDOR AS NUMERIC) "
                                 "WHERE CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)"));
    u.ParamByName(QStringLiteral("CONSUMIDOR")).SetValue(Variant(consumidor));
    u.ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    u.ExecSQL();
    ponto.Release();
}
