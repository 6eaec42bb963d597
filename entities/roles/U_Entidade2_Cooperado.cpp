#include "entities/roles/U_Entidade2_Cooperado.h"

#include "entities/roles/CooperadoSQL.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

bool editando(const DataSet *q)
{
    return q->State() == DataSetState::Edit || q->State() == DataSetState::Insert;
}

} // namespace

TF_Entidade2_Cooperado::TF_Entidade2_Cooperado(QWidget *Owner) : TF_Entidade2_Papel(Owner, PapelEntidade::Cooperado)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Cooperado"));
    SetCaption(QStringLiteral("Detalhes Cooperado"));
    QryCooperado = DefineConsultaPapel(QStringLiteral("QryCooperado"), CooperadoSQL::Cooperado, CooperadoSQL::TabelaCooperado);
    QryCooperado->AfterInsert += [this](DataSet &) { QryCooperadoAfterInsert(); };
    QryCooperado->BeforePost += [this](DataSet &) { QryCooperadoBeforePost(); };

    Panel *cabecalho = Grupo(Client(), QStringLiteral("Cooperado"));
    lbCooperado = new Label(cabecalho, QStringLiteral("lbCooperado"), QString());
    lbCPF = new Label(cabecalho, QStringLiteral("lbCPF"), QString());
    lbInscricao = new Label(cabecalho, QStringLiteral("lbInscricao"), QString());
    lbCPF->setMinimumWidth(150);
    lbInscricao->setMinimumWidth(150);
    cabecalho->AddRow(QStringLiteral("Cooperado"), lbCooperado);
    cabecalho->AddRow(QStringLiteral("CPF"), Linha(cabecalho, {lbCPF, new Label(cabecalho, QStringLiteral("lbIE"), QStringLiteral("Insc. Estadual")), lbInscricao}));

    Panel *dados = Grupo(Client(), QStringLiteral("Dados"));
    DBEdit_DataAdmissao = new DBDateEdit(dados, QStringLiteral("DBEdit_DataAdmissao"), nullptr, QStringLiteral("DATA_ADMISSAO"));
    DBEdit_DataDesligamento =
        new DBDateEdit(dados, QStringLiteral("DBEdit_DataDesligamento"), nullptr, QStringLiteral("DATA_DESLIGAMENTO"));
    dados->AddRow(QStringLiteral("Data Admissão"),
                  Linha(dados, {DBEdit_DataAdmissao, new Label(dados, QStringLiteral("lbDesligamento"), QStringLiteral("Data Desligamento")),
                                DBEdit_DataDesligamento}));
    DBEdit_CodigoAntigo = Campo(dados, QStringLiteral("DBEdit_CodigoAntigo"), QStringLiteral("Código Antigo"), QStringLiteral("CODIGO_ANTIGO"));
    DBEdit_CodigoAntigo->SetCharCase(EditCharCase::UpperCase);
    DBCheckBox_FornecedorNaoCooperado = Marca(dados, QStringLiteral("DBCheckBox_FornecedorNaoCooperado"),
                                              QStringLiteral("Fornecedor não Cooperado"), QStringLiteral("FORNECEDOR_NAO_COOPERADO"));
    DBEdit_Matricula = new DBEdit(dados, QStringLiteral("DBEdit_Matricula"), nullptr, QStringLiteral("NUMERO_MATRICULA"));
    DBEdit_Livro = new DBEdit(dados, QStringLiteral("DBEdit_Livro"), nullptr, QStringLiteral("NUMERO_LIVRO"));
    DBEdit_Folha = new DBEdit(dados, QStringLiteral("DBEdit_Folha"), nullptr, QStringLiteral("NUMERO_FOLHA"));
    dados->AddRow(QStringLiteral("Matrícula"),
                  Linha(dados, {DBEdit_Matricula, new Label(dados, QStringLiteral("lbLivro"), QStringLiteral("Livro")), DBEdit_Livro,
                                new Label(dados, QStringLiteral("lbFolha"), QStringLiteral("Número Folha")), DBEdit_Folha}));
    DBEdit_CotaCapital = Campo<DBCurrencyEdit>(dados, QStringLiteral("DBEdit_CotaCapital"), QStringLiteral("Cota Capital Social"),
                                               QStringLiteral("VALOR_COTA_CAPITAL_SOCIAL"));

    Panel *pagamento = Grupo(Client(), QStringLiteral("Pagamento"));
    AdrockDBRadioGroup1 = new DBRadioGroup(
        pagamento, QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Forma Pagamento"),
        {QStringLiteral("Depósito Bancário"), QStringLiteral("Cheque"), QStringLiteral("Dinheiro"), QStringLiteral("NPR")},
        nullptr, QStringLiteral("FORMA_PAGAMENTO"), {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("N")});
    AdrockDBRadioGroup1->OnClick = [this](QObject *s) { AdrockDBRadioGroup1Click(s); };
    DBRadioGroup_TipoPessoa = new DBRadioGroup(
        pagamento, QStringLiteral("DBRadioGroup_TipoPessoa"), QStringLiteral("Tipo Pessoa"),
        {QStringLiteral("Pessoa Jurídica Agropecuária"), QStringLiteral("Pessoa Jurídica Cooperativa"),
         QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica em Geral")},
        nullptr, QStringLiteral("TIPO_PESSOA"), {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("J")});
    pagamento->AddRow(Linha(pagamento, {AdrockDBRadioGroup1, DBRadioGroup_TipoPessoa}));
    pnlBanco = new Panel(pagamento, QStringLiteral("pnlBanco"));
    DBEdit2 = Codigo(pnlBanco, QStringLiteral("DBEdit2"), QStringLiteral("Banco"), QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME_BANCO"));
    b_banco = BotaoDePesquisa(DBEdit2);
    b_banco->setObjectName(QStringLiteral("b_banco"));
    b_banco->OnClick = [this](QObject *s) { b_bancoClick(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    DBEdit_CodigoAgencia = Campo(pnlBanco, QStringLiteral("DBEdit_CodigoAgencia"), QStringLiteral("Código"), QStringLiteral("CODIGO_AGENCIA"));
    DBEdit_Agencia = Campo(pnlBanco, QStringLiteral("DBEdit_Agencia"), QStringLiteral("Agência"), QStringLiteral("AGENCIA"));
    DBEdit_ContaCorrente = Campo(pnlBanco, QStringLiteral("DBEdit_ContaCorrente"), QStringLiteral("Conta Corrente"), QStringLiteral("CONTA_CORRENTE"));
    pagamento->AddRow(pnlBanco);
    DBEdit_Favorecido = Campo(pagamento, QStringLiteral("DBEdit_Favorecido"), QStringLiteral("Favorecido"), QStringLiteral("FAVORECIDO"));
    DBEdit19 = Codigo(pagamento, QStringLiteral("DBEdit19"), QStringLiteral("Conta Contábil"), QStringLiteral("NUMERO_CONTA"),
                      QStringLiteral("DESCRICAO_CONTA_CONTABIL"));
    b_conta = BotaoDePesquisa(DBEdit19);
    b_conta->setObjectName(QStringLiteral("b_conta"));
    b_conta->OnClick = [this](QObject *s) { b_contaClick(s); };
    DBEdit19->OnExit = [this](QObject *s) { DBEdit19Exit(s); };

    DBMemo_Observacao = Campo<DBMemo>(Client(), QStringLiteral("DBMemo_Observacao"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"));
    DBMemo_Observacao->setMaximumHeight(60);
    FirstTabField = DBEdit_DataAdmissao;
    resize(640, 620);
}

void TF_Entidade2_Cooperado::FormShow(QObject *Sender)
{
    AdrockDBRadioGroup1Click(AdrockDBRadioGroup1);
    const Query *e = F_Entidade2_Detalhe->qryEntidade;
    lbCooperado->SetCaption(e->FieldByName(QStringLiteral("DESCRICAO_ENTIDADE")).AsString());
    lbCPF->SetCaption(e->FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
    lbInscricao->SetCaption(e->FieldByName(QStringLiteral("RG_INSCRICAO")).AsString());
    TF_Entidade2_Papel::FormShow(Sender);
}

void TF_Entidade2_Cooperado::QryCooperadoAfterInsert()
{
    Field &tipo = QryCooperado->FieldByName(QStringLiteral("TIPO_PESSOA"));
    const Query *e = F_Entidade2_Detalhe->qryEntidade;
    QryCooperado->FieldByName(QStringLiteral("ID_COOPERADO"))
        .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("Kavro_coop.Sq_cooperado"))));
    QryCooperado->FieldByName(QStringLiteral("CODIGO_COOPERADO")).SetValue(e->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).Value());
    QryCooperado->FieldByName(QStringLiteral("ID_ENTIDADE")).SetValue(e->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    QryCooperado->FieldByName(QStringLiteral("TIPO_CARRETO")).SetAsString(QStringLiteral("C"));
    QryCooperado->FieldByName(QStringLiteral("FORNECEDOR_NAO_COOPERADO")).SetAsInteger(0);
    QryCooperado->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).SetAsString(QStringLiteral("C"));
    tipo.SetAsString(e->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString() == QLatin1String("J") ? QStringLiteral("J")
                                                                                                        : QStringLiteral("F"));
}

// The account typed or chosen becomes its key; a number of no account
// stores none, an account with accounts below it is refused.
void TF_Entidade2_Cooperado::QryCooperadoBeforePost()
{
    Query conta(QStringLiteral("Data_Base"));
    conta.SQL.SetText(QString::fromUtf8(CooperadoSQL::ContaDoNumero));
    conta.ParamByName(QStringLiteral("numero_conta")).SetAsString(QryCooperado->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString());
    conta.Open();
    Field &codigo = QryCooperado->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL"));
    if (conta.IsEmpty()) {
        codigo.Clear();
        return;
    }
    if (conta.FieldByName(QStringLiteral("possui_filhos")).AsInteger() > 0) {
        Dialogs::MessageDlg(QStringLiteral("A conta contábil não é do último nível !"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    codigo.SetValue(conta.FieldByName(QStringLiteral("codigo_conta_contabil")).Value());
}

void TF_Entidade2_Cooperado::AdrockDBRadioGroup1Click(QObject *)
{
    const QString forma = QryCooperado->Active() ? QryCooperado->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).AsString() : QString();
    const bool banco = forma == QLatin1String("B") || forma == QLatin1String("N");
    // The first choice puts the row into edit, which shows the row again
    // before the choice reaches it: the group shows the stored choice.
    AdrockDBRadioGroup1->Reload();
    pnlBanco->setVisible(banco);
    if (banco || !editando(QryCooperado))
        return;
    for (const char *c : {"CODIGO_BANCO", "AGENCIA", "CONTA_CORRENTE", "CODIGO_AGENCIA"})
        QryCooperado->FieldByName(QLatin1String(c)).Clear();
    QryCooperado->FieldByName(QStringLiteral("NOME_BANCO")).Clear();
    for (DBEdit *e : {DBEdit2, DBEdit_CodigoAgencia, DBEdit_Agencia, DBEdit_ContaCorrente})
        e->Reload();
}

void TF_Entidade2_Cooperado::b_bancoClick(QObject *)
{
    DBEdit2->setFocus(Qt::OtherFocusReason);
    const Variant codigo = TF_PesquisaGlobal2->Open(QString::fromUtf8(CooperadoSQL::PesquisaBanco), 1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    if (!editando(QryCooperado))
        QryCooperado->Edit();
    QryCooperado->FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(codigo);
    DBEdit2Exit(DBEdit2);
}

void TF_Entidade2_Cooperado::DBEdit2Exit(QObject *)
{
    if (!editando(QryCooperado))
        return;
    QryCooperado->FieldByName(QStringLiteral("NOME_BANCO"))
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.banco"), QStringLiteral("nome"), QStringLiteral("codigo_banco"),
                                    QString(), QryCooperado->FieldByName(QStringLiteral("CODIGO_BANCO")).Value()));
}

void TF_Entidade2_Cooperado::b_contaClick(QObject *)
{
    DBEdit19->setFocus(Qt::OtherFocusReason);
    const Variant numero = TF_PesquisaGlobal2->Open(QString::fromUtf8(CooperadoSQL::PesquisaConta), 1, 2, 1, pgWordSearch);
    if (numero.isNull())
        return;
    if (!editando(QryCooperado))
        QryCooperado->Edit();
    QryCooperado->FieldByName(QStringLiteral("NUMERO_CONTA")).SetValue(numero);
    DBEdit19Exit(DBEdit19);
}

void TF_Entidade2_Cooperado::DBEdit19Exit(QObject *)
{
    if (!editando(QryCooperado))
        return;
    QryCooperado->FieldByName(QStringLiteral("DESCRICAO_CONTA_CONTABIL"))
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.conta_contabil"), QStringLiteral("descricao"),
                                    QStringLiteral("conta"), QString(), QryCooperado->FieldByName(QStringLiteral("NUMERO_CONTA")).Value()));
}
