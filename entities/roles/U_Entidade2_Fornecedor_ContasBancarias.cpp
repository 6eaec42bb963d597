/*
 * Builds the window of one bank account row and keeps the favoured party's fields in step with it.
 * The check box for a third-party beneficiary decides whether name and document are typed here or
 * come from a chosen supplier. A supplier picked in the look-up, or typed and left, runs
 * edtFavorecidoExit, which copies that supplier's identity and bank data into the row and then
 * refreshes the bank name and the document mask. The handlers share the state of MainTable: they
 * write while it is in edit or insert, and the look-up buttons put it there first.
 */
#include "entities/roles/U_Entidade2_Fornecedor_ContasBancarias.h"

#include "entities/roles/FornecedorSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

TF_Entidade2_Fornecedor_ContasBancarias::TF_Entidade2_Fornecedor_ContasBancarias(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor_ContasBancarias"));
    SetCaption(QStringLiteral("Contas Bancárias"));
    Panel *p = Client();
    chkTerceiro = Marca(p, QStringLiteral("chkTerceiro"), QStringLiteral("Terceiro(Favorecido)"), QStringLiteral("BENEFICIARIO_TERCEIRO"));
    chkTerceiro->OnClick = [this](QObject *s) { chkTerceiroClick(s); };
    edtFavorecido = Codigo(p, QStringLiteral("edtFavorecido"), QStringLiteral("Favorecido"), QStringLiteral("CODIGO_FORNECEDOR"),
                           QStringLiteral("RAZAO_FAVORECIDO"));
    btnFavorecido = BotaoDePesquisa(edtFavorecido);
    // A null result leaves the row as it was. Otherwise the row goes into edit before the code is
    // written, because edtFavorecidoExit returns at once outside edit and insert and the
    // supplier's data would not be copied.
    btnFavorecido->OnClick = [this](QObject *) {
        edtFavorecido->setFocus(Qt::OtherFocusReason);
        const Variant v = TF_PesquisaGlobal5->Open(QString::fromUtf8(FornecedorSQL::PesquisaFavorecido), 1, 2, 1, pgWordSearch);
        if (v.isNull())
            return;
        if (!editando())
            MainTable->Edit();
        MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(v);
        // The code was written by the program, not by leaving the field, so the exit handler is
        // called directly to fill the columns that depend on it.
        edtFavorecidoExit(edtFavorecido);
    };
    edtFavorecido->OnExit = [this](QObject *s) { edtFavorecidoExit(s); };
    DBEdit1 = Codigo(p, QStringLiteral("DBEdit1"), QStringLiteral("Banco"), QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME_BANCO"));
    b_pesquisaBanco = BotaoDePesquisa(DBEdit1);
    b_pesquisaBanco->OnClick = [this](QObject *) {
        DBEdit1->setFocus(Qt::OtherFocusReason);
        const Variant v = TF_PesquisaGlobal5->Open(QString::fromUtf8(FornecedorSQL::PesquisaBancoConta), 1, 2, 1, pgWordSearch);
        if (v.isNull())
            return;
        // DBEdit1Exit ignores a row that is not being edited, so the row goes into edit first; the
        // bank name would otherwise stay that of the earlier code.
        if (!editando())
            MainTable->Edit();
        MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsString(v.toString());
        DBEdit1Exit(DBEdit1);
    };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit_Agencia = new DBEdit(p, QStringLiteral("DBEdit_Agencia"), nullptr, QStringLiteral("AGENCIA"));
    DBEdit_DigitoAgencia = new DBEdit(p, QStringLiteral("DBEdit_DigitoAgencia"), nullptr, QStringLiteral("DIGITO_AGENCIA"));
    DBEdit_Conta = new DBEdit(p, QStringLiteral("DBEdit_Conta"), nullptr, QStringLiteral("CONTA"));
    DBEdit_DigitoConta = new DBEdit(p, QStringLiteral("DBEdit_DigitoConta"), nullptr, QStringLiteral("DIGITO_CONTA"));
    p->AddRow(QStringLiteral("Agência"),
              Linha(p, {DBEdit_Agencia, new Label(p, QStringLiteral("lbDigito1"), QStringLiteral("Dígito")), DBEdit_DigitoAgencia,
                        new Label(p, QStringLiteral("lbConta"), QStringLiteral("Conta")), DBEdit_Conta,
                        new Label(p, QStringLiteral("lbDigito2"), QStringLiteral("Dígito")), DBEdit_DigitoConta}));
    // Texts and stored values pair by position: "Sim" stores 1 and "Não" stores 0. Reordering one
    // list without the other would swap the meaning of stored rows; the two groups below work the
    // same way.
    rgAtiva = new DBRadioGroup(p, QStringLiteral("rgAtiva"), QStringLiteral("Ativa"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                               nullptr, QStringLiteral("ATIVA"), {QStringLiteral("1"), QStringLiteral("0")});
    rgTipoConta = new DBRadioGroup(p, QStringLiteral("rgTipoConta"), QStringLiteral("Tipo"),
                                   {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")}, nullptr,
                                   QStringLiteral("TIPO_CONTA"), {QStringLiteral("1"), QStringLiteral("2")});
    rdgTipo = new DBRadioGroup(p, QStringLiteral("rdgTipo"), QStringLiteral("Tipo Favorecido"),
                               {QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física")}, nullptr,
                               QStringLiteral("TIPO_PESSOA_FAVORECIDO"), {QStringLiteral("J"), QStringLiteral("F")});
    // Reload comes first because setarMascara takes the person type from the column
    // TIPO_PESSOA_FAVORECIDO, not from the radio group.
    rdgTipo->OnClick = [this](QObject *) {
        rdgTipo->Reload();
        setarMascara();
    };
    p->AddRow(Linha(p, {rgAtiva, rgTipoConta, rdgTipo}));
    DBEdit_Nome = Campo(p, QStringLiteral("DBEdit_Nome"), QStringLiteral("Razão"), QStringLiteral("NOME"));
    lbDocumento = new Label(p, QStringLiteral("lbDocumento"), QStringLiteral("CNPJ"));
    lbDocumento->setMinimumWidth(60);
    DBEdit_Documento = new DBEdit(p, QStringLiteral("DBEdit_Documento"), nullptr, QStringLiteral("CNPJ_CPF_FAVORECIDO"));
    p->AddRow(Linha(p, {lbDocumento, DBEdit_Documento}));
    FirstTabField = chkTerceiro;
    resize(620, 380);
}

// The null test comes first, so a window without a MainTable counts as not editing instead of
// failing.
bool TF_Entidade2_Fornecedor_ContasBancarias::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// The base class runs first: the two calls after it read MainTable without a null test.
// chkTerceiroClick is called as if the box had been clicked, so the locks fit the row now shown.
void TF_Entidade2_Fornecedor_ContasBancarias::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    setarMascara();
    chkTerceiroClick(chkTerceiro);
}

// Derives the document's label and mask from the stored person type. "F" gives CPF; anything else,
// an empty type included, gives CNPJ. The mask is read from the database for that type, and when
// there is none it is emptied, so the mask of an earlier type does not stay on the field.
void TF_Entidade2_Fornecedor_ContasBancarias::setarMascara()
{
    const QString tipo = MainTable->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).AsString();
    lbDocumento->SetCaption(tipo == QLatin1String("F") ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(FornecedorSQL::MascaraTipoPessoa));
    q.ParamByName(QStringLiteral("TIPO_ENTIDADE")).SetAsString(tipo);
    q.Open();
    DBEdit_Documento->SetEditMask(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("MASCARA")).AsString());
}

// Works from the stored column, not from the sender. Without a third party the supplier link is
// cleared, but name and document keep their contents and become typable; with one, both are locked
// and the supplier field opens. The clearing is skipped outside edit and insert, so showing a row
// does not change it.
void TF_Entidade2_Fornecedor_ContasBancarias::chkTerceiroClick(QObject *)
{
    const bool terceiro = MainTable->FieldByName(QStringLiteral("BENEFICIARIO_TERCEIRO")).AsInteger() == 1;
    if (!terceiro && editando())
        for (const char *c : {"ID_ENTIDADE_FAVORECIDO", "RAZAO_FAVORECIDO", "CODIGO_FORNECEDOR"})
            MainTable->FieldByName(QLatin1String(c)).Clear();
    // With NO_Update set, the person type and the supplier field can be used just while a row is
    // being inserted.
    const bool alteravel = !NO_Update || MainTable->State() == DataSetState::Insert;
    for (DBEdit *e : {DBEdit_Nome, DBEdit_Documento}) {
        e->setReadOnly(terceiro);
        e->setStyleSheet(terceiro ? QStringLiteral("background: palette(button)") : QString());
    }
    rdgTipo->setEnabled(!terceiro && alteravel);
    edtFavorecido->setEnabled(terceiro && alteravel);
    btnFavorecido->setEnabled(terceiro && alteravel);
}

// Turns the supplier's code into the account's data. Code 0, which an empty field also gives,
// drops the supplier link and leaves the bank columns alone. A code of an active supplier fills
// the whole beneficiary; another code is refused with Abort, after the link and the bank columns
// have been emptied.
void TF_Entidade2_Fornecedor_ContasBancarias::edtFavorecidoExit(QObject *)
{
    if (!editando())
        return;
    DataSet *q = MainTable;
    const int codigo = q->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsInteger();
    if (codigo == 0) {
        for (const char *c : {"CODIGO_FORNECEDOR", "ID_ENTIDADE_FAVORECIDO", "RAZAO_FAVORECIDO"})
            q->FieldByName(QLatin1String(c)).Clear();
        return;
    }
    // The condition on SITUACAO makes an inactive supplier come back as not found, so both cases
    // share the refusal below.
    const auto f = RetornaValoresCampos(QStringLiteral("kavro_mat.fornecedor"),
                                        QStringLiteral("ID_ENTIDADE,RAZAO_SOCIAL,CGC,TIPO_PESSOA,CODIGO_BANCO,CODIGO_AGENCIA,"
                                                       "DIGITO_AGENCIA,CONTA_CORRENTE,DIGITO_CONTA_CORRENTE"),
                                        QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("SITUACAO = 'A'"), Variant(codigo));
    if (!f) {
        for (const char *c : {"CODIGO_FORNECEDOR", "ID_ENTIDADE_FAVORECIDO", "RAZAO_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO",
                              "CODIGO_BANCO", "AGENCIA", "CONTA", "DIGITO_AGENCIA", "DIGITO_CONTA"})
            q->FieldByName(QLatin1String(c)).Clear();
        Dialogs::MessageDlg(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    auto de = [&](const char *coluna) { return f->ParamByName(QLatin1String(coluna)).AsString(); };
    // Column names differ between the two tables: CODIGO_AGENCIA goes to AGENCIA, CONTA_CORRENTE
    // to CONTA and DIGITO_CONTA_CORRENTE to DIGITO_CONTA. RAZAO_SOCIAL fills two columns,
    // RAZAO_FAVORECIDO and NOME.
    q->FieldByName(QStringLiteral("ID_ENTIDADE_FAVORECIDO")).SetAsString(de("ID_ENTIDADE"));
    q->FieldByName(QStringLiteral("RAZAO_FAVORECIDO")).SetAsString(de("RAZAO_SOCIAL"));
    q->FieldByName(QStringLiteral("NOME")).SetAsString(de("RAZAO_SOCIAL"));
    q->FieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).SetAsString(de("CGC"));
    q->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).SetAsString(de("TIPO_PESSOA"));
    q->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsString(de("CODIGO_BANCO"));
    q->FieldByName(QStringLiteral("AGENCIA")).SetAsString(de("CODIGO_AGENCIA"));
    q->FieldByName(QStringLiteral("CONTA")).SetAsString(de("CONTA_CORRENTE"));
    q->FieldByName(QStringLiteral("DIGITO_AGENCIA")).SetAsString(de("DIGITO_AGENCIA"));
    q->FieldByName(QStringLiteral("DIGITO_CONTA")).SetAsString(de("DIGITO_CONTA_CORRENTE"));
    // Both calls read the row, so they must follow the copying: this one needs the new
    // CODIGO_BANCO, setarMascara the new person type.
    DBEdit1Exit(DBEdit1);
    setarMascara();
}

// Looks the bank up by number: the text is converted first, so "001" searches for bank 1, and text
// that is no number searches for 0. The name is written when a bank was found.
void TF_Entidade2_Fornecedor_ContasBancarias::DBEdit1Exit(QObject *)
{
    if (!editando())
        return;
    const QString banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsString();
    const Variant nome = RetornaValorCampo(QStringLiteral("kavro_fin.banco"), QStringLiteral("nome"), QStringLiteral("codigo_banco"),
                                           QString(), Variant(banco.toInt()));
    if (!nome.isNull())
        MainTable->FieldByName(QStringLiteral("NOME_BANCO")).SetValue(nome);
}
