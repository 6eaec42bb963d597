/*
 * Edits one information row of a customer directly in the caller's dataset, MainTable. Supplier,
 * type and value can each be typed or picked with a search button, and both ways end in the same
 * exit handler, which fills the description beside the code. The value's handler also checks it
 * against the type and aborts when it is refused. The type has to be set before the value, because
 * both the value search and the check read it from the row.
 */
#include "entities/core/U_Entidade2_Cliente_Informacao.h"

#include "entities/core/EditoresCliente.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include "foundation/ConsultaSQL.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

using EditoresCliente::Editando;

namespace {

// The description of one of the type's values ('' without one); null when
// the value is not one of them.
Variant DescricaoValor(const Variant &TipoInformacao, const QString &Valor)
{
    // ValorInformacaoAceito recognises a listed value by a result that is not null. Without the
    // COALESCE, a listed value with a null DESCRICAO would be refused.
    return ValorSQL("SELECT /*PRG#4358*/ COALESCE(DESCRICAO, '') FROM KAVRO_FIN.TIPO_INFORMACAO_VALOR "
                    "WHERE ID_TIPO_INFORMACAO = :TIPO AND VALOR = :VALOR",
                    {{"TIPO", TipoInformacao}, {"VALOR", Valor}});
}

} // namespace

bool ValorInformacaoAceito(const Variant &TipoInformacao, const QString &Valor)
{
    // RESTRICAO_VALOR decides first: with anything but 1 the value is accepted and the list of
    // values is not queried. With 1 there must be a row for this type and value. If such a type
    // lists only A and B, then A passes and C gives null and is refused.
    return RetornaValorCampo(QStringLiteral("KAVRO_FIN.TIPO_INFORMACAO"), QStringLiteral("RESTRICAO_VALOR"),
                             QStringLiteral("ID_TIPO_INFORMACAO"), QString(), TipoInformacao)
                   .toInt()
               != 1
           || !DescricaoValor(TipoInformacao, Valor).isNull();
}

TF_Entidade2_Cliente_Informacao::TF_Entidade2_Cliente_Informacao(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Entidade2_Cliente_Informacao"));
    SetCaption(QStringLiteral("Cliente Informações"));
    Panel *p = Client();
    DBEdit1 = Codigo(p, QStringLiteral("DBEdit1"), QStringLiteral("Código Fornecedor"), QStringLiteral("CODIGO_FORNECEDOR"),
                     QStringLiteral("RAZAO_SOCIAL"));
    sbFornecedor = BotaoDePesquisa(DBEdit1);
    DBEdit2 = Codigo(p, QStringLiteral("DBEdit2"), QStringLiteral("Tipo Informação"), QStringLiteral("ID_TIPO_INFORMACAO"),
                     QStringLiteral("DESCRICAO"));
    sbTipoInformacao = BotaoDePesquisa(DBEdit2);
    DBEdit3 = Codigo(p, QStringLiteral("DBEdit3"), QStringLiteral("Valor"), QStringLiteral("VALOR"),
                     QStringLiteral("DESCRICAO_VALOR"));
    sbValor = BotaoDePesquisa(DBEdit3);
    sbFornecedor->OnClick = [this](QObject *s) { sbFornecedorClick(s); };
    sbTipoInformacao->OnClick = [this](QObject *s) { sbTipoInformacaoClick(s); };
    sbValor->OnClick = [this](QObject *s) { sbValorClick(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    DBEdit3->OnExit = [this](QObject *s) { DBEdit3Exit(s); };
    FirstTabField = DBEdit1;
    resize(520, 200);
}

void TF_Entidade2_Cliente_Informacao::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // MainTable is tested first because it may be null; without a dataset the window behaves as
    // for an existing row and keeps supplier and type locked.
    const bool novo = MainTable && MainTable->State() == DataSetState::Insert;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit1, sbFornecedor, DBEdit2, sbTipoInformacao})
        w->setEnabled(novo);
    // A disabled widget cannot take the focus, so an existing row starts on the value. This has to
    // come after the enabling above.
    FocaControle(novo ? static_cast<QWidget *>(DBEdit1) : DBEdit3);
}

void TF_Entidade2_Cliente_Informacao::sbFornecedorClick(QObject *)
{
    if (!sbFornecedor->isEnabled())
        return;
    const Variant v = EditoresCliente::PesquisaGlobal(
        QStringLiteral("SELECT /*PRG#4358*/ CODIGO_FORNECEDOR \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM KAVRO_MAT.FORNECEDOR "
                       "ORDER BY RAZAO_SOCIAL"),
        1);
    // Null means nothing was chosen. Leaving here keeps the row out of edit state and its fields
    // unchanged.
    if (v.isNull())
        return;
    // The row has to be in edit before the field is written, and the exit handler below does
    // nothing for a row that is not being edited.
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(v);
    // Setting the field from code does not leave the edit, so the exit handler is called directly
    // to bring RAZAO_SOCIAL in line with the new code.
    DBEdit1Exit(DBEdit1);
}

void TF_Entidade2_Cliente_Informacao::sbTipoInformacaoClick(QObject *)
{
    if (!sbTipoInformacao->isEnabled())
        return;
    const Variant v = EditoresCliente::PesquisaGlobal(
        QStringLiteral("SELECT /*PRG#4358*/ ID_TIPO_INFORMACAO \"Código\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.TIPO_INFORMACAO "
                       "ORDER BY DESCRICAO"),
        1);
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("ID_TIPO_INFORMACAO")).SetValue(v);
    // Same path as for the supplier: the direct call refreshes DESCRICAO for the type just chosen.
    DBEdit2Exit(DBEdit2);
}

void TF_Entidade2_Cliente_Informacao::sbValorClick(QObject *)
{
    if (!sbValor->isEnabled())
        return;
    // The type is a number of the row, never typed text.
    const qint64 tipo = qint64(MainTable->FieldByName(QStringLiteral("ID_TIPO_INFORMACAO")).AsFloat());
    // The type goes into the statement as text, so it is made an integer first: 12.0 becomes "12",
    // and only digits and perhaps a minus sign can appear there.
    const Variant v = EditoresCliente::PesquisaGlobal(
        QStringLiteral("SELECT /*PRG#4358*/ VALOR \"Valor\", DESCRICAO \"Descrição\" FROM KAVRO_FIN.TIPO_INFORMACAO_VALOR "
                       "WHERE ID_TIPO_INFORMACAO = %1 ORDER BY VALOR")
            .arg(tipo),
        1);
    if (v.isNull())
        return;
    EditoresCliente::EmEdicao(MainTable);
    MainTable->FieldByName(QStringLiteral("VALOR")).SetValue(v);
    // A picked value goes through the same check as a typed one, so this call can also abort.
    DBEdit3Exit(DBEdit3);
}

void TF_Entidade2_Cliente_Informacao::DBEdit1Exit(QObject *)
{
    // Tabbing through the field of a row that is only being viewed must not write to it.
    if (!Editando(MainTable))
        return;
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                    QStringLiteral("CODIGO_FORNECEDOR"), QString(),
                                    MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()));
}

void TF_Entidade2_Cliente_Informacao::DBEdit2Exit(QObject *)
{
    if (!Editando(MainTable))
        return;
    MainTable->FieldByName(QStringLiteral("DESCRICAO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.TIPO_INFORMACAO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_TIPO_INFORMACAO"), QString(),
                                    MainTable->FieldByName(QStringLiteral("ID_TIPO_INFORMACAO")).Value()));
}

void TF_Entidade2_Cliente_Informacao::DBEdit3Exit(QObject *)
{
    if (!Editando(MainTable))
        return;
    const Variant tipo = MainTable->FieldByName(QStringLiteral("ID_TIPO_INFORMACAO")).Value();
    const QString valor = MainTable->FieldByName(QStringLiteral("VALOR")).AsString();
    // The description is written before the check. An unlisted value gets null here, so the text
    // of the former value does not stay beside it, also when the type is unrestricted and the
    // value is accepted.
    MainTable->FieldByName(QStringLiteral("DESCRICAO_VALOR")).SetValue(DescricaoValor(tipo, valor));
    if (!ValorInformacaoAceito(tipo, valor)) {
        Dialogs::MessageDlg(QStringLiteral("Valor inválido para este tipo de informação !"), MsgDlgType::Error, mbOK);
        FocaControle(DBEdit3);
        // The message has been shown and the focus is back on the value; the exception now stops
        // the remaining steps of whoever called the handler.
        throw Abort();
    }
}
