/*
 * Edits one row that ties an order category to a ledger account, working straight on MainTable.
 * Each of the four codes has a search button and an exit handler; the button writes the chosen
 * code into the row and then calls the exit handler itself, so a picked code gets its description
 * by the same path as a typed one. The row's company, or the session's, narrows the accounts that
 * can be picked or accepted. Saving stays with the base class, wrapped so that a database refusal
 * becomes a message followed by Abort.
 */
#include "entities/core/U_Entidade2ClienteContaCategoria.h"

#include "entities/core/ContasPapel.h"
#include "entities/core/EditoresCliente.h"
#include "entities/core/RegrasCliente.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <functional>

using EditoresCliente::Editando;

namespace {

// The accounts of the company or of the company it is a branch of (%1: the company's number).
const char *const ContasDaEmpresa = R"(CC.ATIVO = 1
   AND (CC.CODIGO_EMPRESA = %1
        OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = %1)))";

// Returns the value chosen in the shared search dialog, null when nothing was chosen. The callers
// store the result as the code, so a statement passed here must select the code as its first
// column and the description as its second.
Variant pesquisa(const QString &Sql, int Operador)
{
    return TF_PesquisaGlobal5->Open(Sql, 1, 2, Operador, pgWordSearch);
}

// The operators the dialog starts with: the history search, which is sorted by code, uses
// Iniciado, the other three use Contendo.
constexpr int Contendo = 3;
constexpr int Iniciado = 1;

} // namespace

TF_Entidade2ClienteContaCategoria::TF_Entidade2ClienteContaCategoria(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2ClienteContaCategoria"));
    SetCaption(QStringLiteral("Conta Categoria"));
    Panel *p = Client();
    // The pointers come in by reference, so the members themselves are set. The edit has to exist
    // first, because BotaoDePesquisa gets the button from it.
    const auto campo = [&](DBEdit *&edit, SpeedButton *&botao, const char *nome, const char *rotulo, const char *coluna,
                           const char *descricao) {
        // Only the label needs fromUtf8: it can hold accents, as in "Histórico", and read as
        // Latin-1 the "ó" would become two characters.
        edit = Codigo(p, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna), QLatin1String(descricao));
        botao = BotaoDePesquisa(edit);
    };
    campo(dbCategoria, sbCategoria, "dbCategoria", "Categoria", "SEQUENCIAL_CATEGORIA_PEDIDO", "DESC_CATEGORIA");
    campo(dbConta, sbConta, "dbConta", "Conta Contábil", "NUMERO_CONTA", "DESC_CONTA_CONTABIL");
    campo(dbHistorico, sbHistorico, "dbHistorico", "Histórico", "CODIGO_HISTORICO", "DESC_HISTORICO");
    campo(dbEmpresa, sbEmpresa, "dbEmpresa", "Empresa", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA");
    sbCategoria->OnClick = [this](QObject *s) { sbCategoriaClick(s); };
    sbConta->OnClick = [this](QObject *s) { sbContaClick(s); };
    sbHistorico->OnClick = [this](QObject *s) { sbHistoricoClick(s); };
    sbEmpresa->OnClick = [this](QObject *s) { sbEmpresaClick(s); };
    dbCategoria->OnExit = [this](QObject *s) { dbCategoriaExit(s); };
    dbConta->OnExit = [this](QObject *s) { dbContaExit(s); };
    dbHistorico->OnExit = [this](QObject *s) { dbHistoricoExit(s); };
    dbEmpresa->OnExit = [this](QObject *s) { dbEmpresaExit(s); };
    FirstTabField = dbCategoria;
    resize(560, 220);
}

namespace {

// A write the database refused: the duplicate category by its constraint,
// anything else as a plain failure; the window stays open.
void gravaComMensagem(const std::function<void()> &Grava)
{
    // Only database errors are turned into a message here. An Abort or any other exception from
    // the base handler passes through unchanged.
    try {
        Grava();
    } catch (const EDBEngineError &e) {
        // An empty title means that no listed constraint matched the error, and the general text
        // is shown in its place.
        const RecusaCliente r = RecusaDoErroGravacao(e, ErrosGravacaoContaCategoria());
        Dialogs::MessageBox(r.Titulo.isEmpty() ? QStringLiteral("Erro durante a gravação dos dados.") : r.message(),
                            QStringLiteral("Mensagem"), MsgDlgType::Warning, mbOK);
        // The user has already been told, so Abort stops the rest of the click without a second
        // message.
        throw Abort();
    }
}

} // namespace

void TF_Entidade2ClienteContaCategoria::B_GravaClick(QObject *Sender)
{
    gravaComMensagem([&] { TF_DetailGrid5::B_GravaClick(Sender); });
}

// Wrapped like the save, so a database error raised while the base class moves on to a new row is
// told in the same words.
void TF_Entidade2ClienteContaCategoria::B_NovoClick(QObject *Sender)
{
    gravaComMensagem([&] { TF_DetailGrid5::B_NovoClick(Sender); });
}

// The test is on the field being null. Both the account search and the account check use this
// value, so they agree on the company.
Variant TF_Entidade2ClienteContaCategoria::EmpresaDaLinha() const
{
    const Field &empresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    return empresa.IsNull() ? RetornaEmpresa() : empresa.Value();
}

void TF_Entidade2ClienteContaCategoria::sbCategoriaClick(QObject *)
{
    // The button's state is the lock, so a direct call does nothing either while the button is
    // disabled.
    if (!sbCategoria->isEnabled())
        return;
    const Variant v = pesquisa(QStringLiteral("SELECT /*PRG#4358*/ SEQUENCIAL_CATEGORIA_PEDIDO \"Categoria Pedido\", "
                                              "DESCRICAO \"Descrição\" FROM KAVRO_VEN.CATEGORIA_PEDIDO"),
                               Contendo);
    if (v.isNull())
        return;
    // The row must be in edit before the value is set, and dbCategoriaExit returns at once on a
    // row that is not being edited.
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetValue(v);
    dbCategoriaExit(dbCategoria);
}

void TF_Entidade2ClienteContaCategoria::sbEmpresaClick(QObject *)
{
    if (!sbEmpresa->isEnabled())
        return;
    // Offers only companies for which PERMISSAO_EMPRESA returns 1 and which have at least one
    // ledger account.
    const Variant v = pesquisa(QStringLiteral("SELECT /*PRG#4358*/ E.CODIGO_EMPRESA \"Código\", E.RAZAO_SOCIAL \"Razão Social\" "
                                              "FROM KAVRO_FIS.EMPRESA E WHERE KAVRO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1 "
                                              "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C "
                                              "WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA)"),
                               Contendo);
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(v);
    dbEmpresaExit(dbEmpresa);
}

void TF_Entidade2ClienteContaCategoria::sbHistoricoClick(QObject *)
{
    if (!sbHistorico->isEnabled())
        return;
    const Variant v = pesquisa(QStringLiteral("SELECT /*PRG#4358*/ CODIGO_HISTORICO \"Código\", DESCRICAO \"Descrição\" "
                                              "FROM KAVRO_FIS.HISTORICO ORDER BY CODIGO_HISTORICO"),
                               Iniciado);
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetValue(v);
    dbHistoricoExit(dbHistorico);
}

void TF_Entidade2ClienteContaCategoria::sbContaClick(QObject *)
{
    if (!sbConta->isEnabled())
        return;
    // With the company box empty, 0 is passed to the count, while the statement below still uses
    // the session's company through EmpresaDaLinha.
    const bool comEmpresa = !dbEmpresa->Text().trimmed().isEmpty();
    // A count of zero only brings up the hint to set the accounts up; the search opens all the
    // same.
    if (ContasPapel::ContasAnaliticas(ContasPapel::Cliente, comEmpresa ? EmpresaDaLinha().toDouble() : 0) == 0)
        Dialogs::MessageDlg(QStringLiteral("Atenção: Por favor, parametrizar as contas na tela de \"Parâmetros Contábeis\""),
                            MsgDlgType::Information, mbOK);
    // Lists active accounts without child accounts that are linked in CONTA_CONTABIL_CLIENTE,
    // sorted by classification. The company goes in as qint64 to give plain digits, since a double
    // could be written with an exponent, and arg fills both places of %1 with it.
    const QString sql = QStringLiteral("SELECT /*PRG#4358*/ DISTINCT CC.CONTA \"Conta Contábil\", CC.DESCRICAO \"Descrição\", "
                                       "CC.CLASSIFICACAO \"Classificação\" FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE ")
                        + QString::fromUtf8(ContasDaEmpresa).arg(qint64(EmpresaDaLinha().toDouble()))
                        + QStringLiteral(" AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"
                                         " AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_CLIENTE X"
                                         " WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL)"
                                         " ORDER BY 3");
    const Variant v = pesquisa(sql, Contendo);
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).SetValue(v);
    dbContaExit(dbConta);
}

void TF_Entidade2ClienteContaCategoria::dbCategoriaExit(QObject *)
{
    // Leaving the box of a row that is only being looked at must not write to it.
    if (!Editando(MainTable))
        return;
    const Field &categoria = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"));
    if (categoria.AsString().trimmed().isEmpty())
        return;
    MainTable->FieldByName(QStringLiteral("DESC_CATEGORIA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_VEN.CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QString(), categoria.Value()));
}

void TF_Entidade2ClienteContaCategoria::dbEmpresaExit(QObject *)
{
    if (!Editando(MainTable))
        return;
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                    QStringLiteral("CODIGO_EMPRESA"), QString(),
                                    MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()));
}

void TF_Entidade2ClienteContaCategoria::dbHistoricoExit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const Field &historico = MainTable->FieldByName(QStringLiteral("CODIGO_HISTORICO"));
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESC_HISTORICO"));
    // An emptied code takes its description with it, so the row does not keep the text of the
    // history it had before.
    if (historico.AsString().trimmed().isEmpty()) {
        descricao.Clear();
        return;
    }
    descricao.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.HISTORICO"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("CODIGO_HISTORICO"), QString(), historico.Value()));
}

// The only exit here that refuses a code. It accepts any active account of the row's company, also
// one that the search list leaves out for having child accounts or no customer link.
void TF_Entidade2ClienteContaCategoria::dbContaExit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const QString conta = MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString().trimmed();
    Field &descricao = MainTable->FieldByName(QStringLiteral("DESC_CONTA_CONTABIL"));
    if (conta.isEmpty()) {
        descricao.Clear();
        return;
    }
    // The typed account is bound as :CONTA, and only the company number becomes part of the text.
    // The temporary from toUtf8 lives until the whole expression ends, so the pointer stays valid
    // during the call.
    const Variant d = ValorSQL(
        (QStringLiteral("SELECT /*PRG#4358*/ CC.DESCRICAO FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA AND ")
         + QString::fromUtf8(ContasDaEmpresa).arg(qint64(EmpresaDaLinha().toDouble())))
            .toUtf8()
            .constData(),
        {{"CONTA", conta}});
    // No account found: the description goes, the focus returns to the box and Abort stops
    // whatever led here, be it leaving the field or a search. The number typed stays in the row to
    // be corrected.
    if (d.isNull()) {
        descricao.Clear();
        FocaControle(dbConta);
        Dialogs::MessageDlg(QStringLiteral("Não foi localizado conta contábil para empresa, ou não existe no Quorvane!"),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    descricao.SetValue(d);
}
