/*
 * Edits one exception line that gives a factoring firm its own write-off type. Both codes work the
 * same way: the button opens a look-up, the chosen code goes into MainTable, and the field's Exit
 * handler then runs as if the user had typed the code and left. That handler goes through
 * descricaoOuAviso, which fills the description or warns and aborts. The edits are created without
 * a dataset, so only the column names are fixed here.
 */
#include "finparams/U_ParametroDuplicataFactoring.h"

#include "finparams/ParametroFinanceiroRegras.h"
#include "finparams/PesquisaParametro.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include <QHBoxLayout>

TF_ParametroDuplicataFactoring::TF_ParametroDuplicataFactoring(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_ParametroDuplicataFactoring"));
    SetCaption(QStringLiteral("Detalhe Desconto Duplicata Factoring"));
    // Builds one row of code edit, button and read-only description, and hands the three controls
    // back through the reference parameters. Those members hold no usable pointer until the call
    // returns, so the handlers further down must be attached after both calls.
    auto linha = [this](const QString &rotulo, DBEdit *&codigo, SpeedButton *&botao, DBEdit *&descricao,
                        const QString &nome, const QString &campo, const QString &campoDescricao) {
        auto *w = new QWidget(Client());
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        codigo = new DBEdit(w, nome, nullptr, campo);
        // mid(6) drops the six characters of "DBEDT_", so "DBEDT_Factoring" names its button
        // "BTN_Factoring" and "DBEDT_TipoBaixa" names it "BTN_TipoBaixa", although that member is
        // called BTN_TipoBaixaPadrao.
        botao = new SpeedButton(w, QStringLiteral("BTN_") + nome.mid(6), QStringLiteral("..."));
        descricao = new DBEdit(w, nome + QStringLiteral("_Descricao"), nullptr, campoDescricao);
        descricao->SetReadOnly(true);
        l->addWidget(codigo);
        l->addWidget(botao);
        l->addWidget(descricao);
        Client()->AddRow(rotulo, w);
    };
    linha(QStringLiteral("Factoring"), DBEDT_Factoring, BTN_Factoring, DBEDT_NomeFactoring, QStringLiteral("DBEDT_Factoring"),
          QStringLiteral("CODIGO_FACTORING"), QStringLiteral("NOME_FACTORING"));
    linha(QStringLiteral("Tipo Baixa Padrão"), DBEDT_TipoBaixa, BTN_TipoBaixaPadrao, DBEDT_DescricaoTipoBaixa,
          QStringLiteral("DBEDT_TipoBaixa"), QStringLiteral("TIPO_BAIXA"), QStringLiteral("DESCRICAO_TIPO_BAIXA"));
    BTN_Factoring->OnClick = [this](QObject *s) { BTN_FactoringClick(s); };
    BTN_TipoBaixaPadrao->OnClick = [this](QObject *s) { BTN_TipoBaixaPadraoClick(s); };
    DBEDT_Factoring->OnExit = [this](QObject *s) { DBEDT_FactoringExit(s); };
    DBEDT_TipoBaixa->OnExit = [this](QObject *s) { DBEDT_TipoBaixaExit(s); };
    Construtores::LigaTeclaF3(DBEDT_Factoring, BTN_Factoring);
    Construtores::LigaTeclaF3(DBEDT_TipoBaixa, BTN_TipoBaixaPadrao);
    FirstTabField = DBEDT_Factoring;
    resize(560, 150);
}

void TF_ParametroDuplicataFactoring::BTN_FactoringClick(QObject *Sender)
{
    // The firms without an exception yet for this parameters row (a number of the record).
    const QString id = QString::number(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value().toInt64());
    // The id goes into the statement as text, which is why it is first turned into a number. NOT
    // IN also leaves out the firm of the line being altered, since that firm is already stored for
    // the same ID_PARAMETRO.
    const Variant codigo = PesquisaParametro(QStringLiteral(R"(SELECT F.CODIGO_FACTORING "Código",
       F.RAZAO_SOCIAL "Nome"
  FROM KAVRO_FIN.FACTORING F
 WHERE F.CODIGO_FACTORING NOT IN (SELECT D.CODIGO_FACTORING
                                    FROM KAVRO_FIN.DESCONTO_DUPLICATA_FACTORING D
                                   WHERE D.ID_PARAMETRO = %1)
 ORDER BY F.CODIGO_FACTORING)")
                                                 .arg(id),
                                             1, 1, 1);
    if (codigo.isNull())
        return;
    MainTable->FieldByName(QStringLiteral("CODIGO_FACTORING")).SetValue(codigo);
    // Setting the field from code does not pass through the edit's exit event, so the handler is
    // called directly to bring in the firm's name.
    DBEDT_FactoringExit(Sender);
}

void TF_ParametroDuplicataFactoring::BTN_TipoBaixaPadraoClick(QObject *Sender)
{
    // Uses the same condition as DBEDT_TipoBaixaExit, TIPO = 'N' and RECEBER = 1. Keep the two
    // alike, or a type picked here would be refused by the check that follows.
    const Variant codigo = PesquisaParametro(QStringLiteral(R"(SELECT TB.CODIGO_TIPO_BAIXA "Código",
       TB.DESCRICAO "Descrição"
  FROM KAVRO_FIN.TIPO_BAIXA TB
 WHERE TB.TIPO = 'N'
   AND TB.RECEBER = 1
 ORDER BY TB.CODIGO_TIPO_BAIXA)"),
                                             1, 1, 1);
    if (codigo.isNull())
        return;
    MainTable->FieldByName(QStringLiteral("TIPO_BAIXA")).SetValue(codigo);
    DBEDT_TipoBaixaExit(Sender);
}

namespace {
// The description of a code, or the warning and a silent stop when none.
void descricaoOuAviso(Query *Tabela, const QString &Campo, const QString &CampoDescricao, const QString &TabelaBanco,
                      const QString &Coluna, const QString &Chave, const QString &Filtro, const QString &Aviso,
                      QWidget *Controle)
{
    Field &codigo = Tabela->FieldByName(Campo);
    // A blank code is accepted here and only empties the description; whether the line may be
    // saved without it is decided at post time.
    if (CodigoEmBranco(codigo.AsString())) {
        Tabela->FieldByName(CampoDescricao).Clear();
        return;
    }
    // Reads Coluna from the row of TabelaBanco whose Chave equals the code, with Filtro as an
    // extra condition when it is not empty.
    const Variant d = RetornaValorCampo(TabelaBanco, Coluna, Chave, Filtro, codigo.Value());
    if (d.isNull()) {
        Dialogs::MessageDlg(Aviso, MsgDlgType::Warning, mbOK);
        // Focus returns to the code before the exception leaves, because nothing after the throw
        // runs.
        FocaControle(Controle);
        throw Abort();
    }
    Tabela->FieldByName(CampoDescricao).SetValue(d);
}
} // namespace

void TF_ParametroDuplicataFactoring::DBEDT_FactoringExit(QObject *)
{
    descricaoOuAviso(MainTable, QStringLiteral("CODIGO_FACTORING"), QStringLiteral("NOME_FACTORING"),
                     QStringLiteral("KAVRO_FIN.FACTORING"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_FACTORING"),
                     QString(), QStringLiteral("Factoring não localizado, ou não cadastrado no Quorvane. !"), DBEDT_Factoring);
}

void TF_ParametroDuplicataFactoring::DBEDT_TipoBaixaExit(QObject *)
{
    descricaoOuAviso(MainTable, QStringLiteral("TIPO_BAIXA"), QStringLiteral("DESCRICAO_TIPO_BAIXA"),
                     QStringLiteral("KAVRO_FIN.TIPO_BAIXA"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_TIPO_BAIXA"),
                     QStringLiteral(" TIPO = 'N' AND RECEBER = 1 "),
                     QStringLiteral("Tipo de baixa não localizado, ou não cadastrado no Quorvane. !"), DBEDT_TipoBaixa);
}
