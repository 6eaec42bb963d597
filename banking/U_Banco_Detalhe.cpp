/*
 * Edits one bank together with its child lists: barcode types, statement mappings and financial
 * products, plus the dialogs for the parts of a cheque. The bank's row belongs to the calling list
 * and arrives as MainTable; the child queries are owned here and are reopened for that bank at
 * each showing. Before a child action that adds or changes a row, the bank itself is saved and put
 * back into edit. A second, smaller window at the end edits a single statement mapping and fills
 * in the descriptions of its historics.
 */
#include "banking/U_Banco_Detalhe.h"

#include "banking/BancoRegras.h"
#include "banking/BancoSQL.h"
#include "boleto/cheque/U_Detalhe_Banco_Cheque.h"
#include "boleto/configuracao/U_Copia_Config_Boleto.h"
#include "boleto/configuracao/U_TipoCodBar.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_EntryGrid.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/types/Exception.h"

#include <QRegularExpressionValidator>

TF_Banco_Detalhe *F_Banco_Detalhe = nullptr;

// Shows a refusal and then throws Abort, so it does not return to its caller and nothing written
// after a call to it runs. A refusal without a title uses the plain dialog; one with a title shows
// it in the message box.
void MostraRecusaBanco(const RecusaBanco &r)
{
    if (r.Titulo.isEmpty())
        Dialogs::MessageDlg(r.message(), r.Tipo, mbOK);
    else
        Dialogs::MessageBox(r.message(), r.Titulo, r.Tipo, mbOK);
    throw Abort();
}

TF_Banco_Detalhe::TF_Banco_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Banco_Detalhe"));
    SetCaption(QStringLiteral("Detalhes do Banco"));
    DBEdit1 = Campo(Client(), QStringLiteral("DBEdit1"), QStringLiteral("Banco"), QStringLiteral("CODIGO_BANCO"));
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit_Nome = Campo(Client(), QStringLiteral("DBEdit_Nome"), QStringLiteral("Nome"), QStringLiteral("NOME"));
    DBEdit_HomePage = Campo(Client(), QStringLiteral("DBEdit_HomePage"), QStringLiteral("Página Web"),
                            QStringLiteral("HOME_PAGE"));
    DBCheckBox_Correspondente = Marca(Client(), QStringLiteral("DBCheckBox_Correspondente"),
                                      QStringLiteral("Banco Correspondente"), QStringLiteral("BANCO_CORRESPONDENTE"));

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);

    TabSheet *pagamento = PageControl1->AddSheet(QStringLiteral("TabPagamento"), QStringLiteral("Pagamento Eletrônico"));
    DBEdit_Remessa = Campo(pagamento, QStringLiteral("DBEdit_Remessa"), QStringLiteral("Gera Remessa"),
                           QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO"));
    DBEdit_Retorno = Campo(pagamento, QStringLiteral("DBEdit_Retorno"), QStringLiteral("Processa Retorno"),
                           QStringLiteral("RETORNO_PAGAMENTO_ELETRONICO"));
    for (DBEdit *e : {DBEdit_Remessa, DBEdit_Retorno})
        e->SetCharCase(EditCharCase::LowerCase);
    const QStringList leiautes{QStringLiteral("CNAB 240"), QStringLiteral("CNAB 320"), QStringLiteral("CNAB 400"),
                               QStringLiteral("CNAB 500"), QStringLiteral("CNAB 600")};
    DBComboBox_Leiaute = new DBComboBox(pagamento, QStringLiteral("DBComboBox_Leiaute"), leiautes, nullptr,
                                        QStringLiteral("LEIAUTE_PAGFOR"));
    pagamento->AddRow(QStringLiteral("Leiaute"), DBComboBox_Leiaute);
    DBEdit_ISPB = Campo(pagamento, QStringLiteral("DBEdit_ISPB"), QStringLiteral("Codigo ISPB"),
                        QStringLiteral("CODIGO_ISPB"));
    // Accepts digits only, up to TamanhoMaximoISPB of them. The lower bound of zero lets the field
    // be left empty.
    DBEdit_ISPB->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(TamanhoMaximoISPB)), DBEdit_ISPB));
    DBEdit_VersaoLayout = Campo(pagamento, QStringLiteral("DBEdit_VersaoLayout"), QStringLiteral("Versão Layout Arquivo"),
                                QStringLiteral("VERSAO_LEIAUTE_ARQUIVO_PAGFOR"));
    DBEdit_VersaoLayout->setMaxLength(3);
    DBEdit_Densidade = Campo(pagamento, QStringLiteral("DBEdit_Densidade"), QStringLiteral("Densidade Gravação Remessa"),
                             QStringLiteral("DENSIDADE_GRAVACAO_PAGFOR"));
    DBEdit_Densidade->setMaxLength(5);
    DBEdit_NumeroInicial = Campo(pagamento, QStringLiteral("DBEdit_NumeroInicial"),
                                 QStringLiteral("Número Inícial Remessa"), QStringLiteral("NUMERO_INICIAL_REMESSA_PAGFOR"));
    DBEdit_NumeroInicial->setMaxLength(5);
    DBEdit_NumeroInicial->SetCharCase(EditCharCase::UpperCase);

    TabSheet *cheque = PageControl1->AddSheet(QStringLiteral("TabCheque"), QStringLiteral("Cheque"));
    QWidget *partes = Barra(cheque);
    B_Valor = Botao(partes, QStringLiteral("B_Valor"), QStringLiteral("&R$ 1.234,78"));
    B_Extenso = Botao(partes, QStringLiteral("B_Extenso"), QStringLiteral("Extenso 1"));
    B_Extenso2 = Botao(partes, QStringLiteral("B_Extenso2"), QStringLiteral("Extenso 2"));
    B_Nominal = Botao(partes, QStringLiteral("B_Nominal"), QStringLiteral("No&me da Empresa"));
    B_Data = Botao(partes, QStringLiteral("B_Data"), QStringLiteral("C&idade, Dia de Mês "));
    B_Ano = Botao(partes, QStringLiteral("B_Ano"), QStringLiteral("&Ano"));
    B_Vencimento = Botao(partes, QStringLiteral("B_Vencimento"), QStringLiteral("&Vencimento"));
    // The template argument alone decides which dialog a button opens; abreCheque does the
    // creating, showing and freeing for all seven.
    B_Valor->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Valores>(); };
    B_Extenso->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Extenso>(); };
    B_Extenso2->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Extenso2>(); };
    B_Nominal->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Nominal>(); };
    B_Data->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Data>(); };
    B_Ano->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Ano>(); };
    B_Vencimento->OnClick = [this](QObject *) { abreCheque<TF_Detalhe_Banco_Cheque_Vencimento>(); };
    Campo(cheque, QStringLiteral("DBEdit_QuantidadeCheques"), QStringLiteral("Quantidade Cheques"),
          QStringLiteral("QUANTIDADE_CHEQUES"));
    Campo(cheque, QStringLiteral("DBEdit_QuantidadeLinhas"), QStringLiteral("Quantidade Linhas"),
          QStringLiteral("QUANTIDADE_LINHAS"));
    Campo(cheque, QStringLiteral("DBEdit_Largura"), QStringLiteral("Largura"), QStringLiteral("LARGURA"));
    Campo(cheque, QStringLiteral("DBEdit_DigitoImpressora"), QStringLiteral("Digito Impressora"),
          QStringLiteral("DIGITO_IMPRESSORA_CHEQUE"));

    TabSheet *tipos = PageControl1->AddSheet(QStringLiteral("TabTipos"), QStringLiteral("Tipos de Códigos de Barra"));
    Q_TipoCodBar = Consulta(this, QStringLiteral("Q_TipoCodBar"), QString::fromUtf8(BancoSQL::TiposCodBar),
                            BancoSQL::TabelaTipoCodBar);
    // The bank's code is read when the event fires, not when the window is built, so a new type
    // gets the code of the bank being edited at that moment.
    Q_TipoCodBar->AfterInsert += [this](DataSet &d) {
        PadroesNovoTipoCodBar(d, MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
    };
    Q_TipoCodBar->BeforePost += [this](DataSet &d) {
        // Whether the type is the bank's default is read from the check box of the type dialog,
        // not from the row being posted. The pointer is tested because the dialog exists only
        // between FormCreate and FormDestroy; without it the type counts as not default.
        AplicaRegraBanco([&] { AntesGravarTipoCodBar(d, F_TipoCodBar && F_TipoCodBar->Chk_Padrao->isChecked()); });
    };
    DBGrid_TipoCodBar = new DBGrid(tipos, QStringLiteral("DBGrid_TipoCodBar"), Q_TipoCodBar);
    DBGrid_TipoCodBar->AddColumn(QStringLiteral("ID_TIPO_CODBAR"), QStringLiteral("Código"), 70);
    DBGrid_TipoCodBar->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    DBGrid_TipoCodBar->SetReadOnly(true);
    // The double click passes the Modifica button as Sender, because TipoCodBarClick chooses its
    // action by comparing Sender with the buttons.
    DBGrid_TipoCodBar->OnDblClick = [this](QObject *) { TipoCodBarClick(B_ModificaTipo); };
    DBGrid_TipoCodBar->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid_TipoCodBar, c); };
    // The bank's default type in blue, a selected row in white.
    DBGrid_TipoCodBar->OnCellColors = [this](int Row, DBGridColumn *, bool Selected) {
        // Called for the row being painted, which need not be the query's current record, so the
        // default flag is taken from the grid's model at Row. The selection is tested first: a
        // selected default type is white, not blue.
        CellColors c;
        Field *padrao = Q_TipoCodBar->FindField(QStringLiteral("CODIGO_BARRA_PADRAO"));
        if (Selected)
            c.Text = Qt::white;
        else if (padrao && DBGrid_TipoCodBar->Model()->ValueAt(Row, *padrao).toInt() == 1)
            c.Text = Qt::blue;
        else
            c.Text = Qt::black;
        return c;
    };
    tipos->AddRow(DBGrid_TipoCodBar);
    QWidget *barraTipos = Barra(tipos);
    B_AdicionaTipo = Botao(barraTipos, QStringLiteral("B_AdicionaTipo"), QStringLiteral("Adiciona"));
    B_ModificaTipo = Botao(barraTipos, QStringLiteral("B_ModificaTipo"), QStringLiteral("Modifica"));
    B_ExcluiTipo = Botao(barraTipos, QStringLiteral("B_ExcluiTipo"), QStringLiteral("Exclui"));
    B_CopiaTipo = Botao(barraTipos, QStringLiteral("B_CopiaTipo"), QStringLiteral("&Copia"));
    for (SpeedButton *b : {B_AdicionaTipo, B_ModificaTipo, B_ExcluiTipo})
        b->OnClick = [this](QObject *s) { TipoCodBarClick(s); };
    B_CopiaTipo->OnClick = [this](QObject *s) { CopiaTipoCodBarClick(s); };
    tipos->AddRow(new Label(tipos, QStringLiteral("L_Padrao"), QStringLiteral("Código de Barra Padrão")));
    // Each of the first three menu entries passes its matching button instead of itself, since
    // TipoCodBarClick casts Sender to a SpeedButton and obeys that button's enabled and visible
    // state.
    auto *menuTipos = new PopupMenu(this, QStringLiteral("PopupMenuTipos"));
    menuTipos->Add(QStringLiteral("AdicionaTipo1"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
                   [this](QObject *) { TipoCodBarClick(B_AdicionaTipo); });
    menuTipos->Add(QStringLiteral("ModificaTipo1"), QStringLiteral("Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return),
                   [this](QObject *) { TipoCodBarClick(B_ModificaTipo); });
    menuTipos->Add(QStringLiteral("ExcluiTipo1"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   [this](QObject *) { TipoCodBarClick(B_ExcluiTipo); });
    menuTipos->Add(QStringLiteral("CopiaTipo1"), QStringLiteral("Cópia"), QKeySequence(),
                   [this](QObject *s) { CopiaTipoCodBarClick(s); });
    MenuDaGrade(this, menuTipos, DBGrid_TipoCodBar);

    TabSheet *extrato = PageControl1->AddSheet(QStringLiteral("TabExtrato"), QStringLiteral("Extrato Bancário"));
    Q_HistConcBanco = Consulta(this, QStringLiteral("Q_HistConcBanco"), QString::fromUtf8(BancoSQL::HistoricosExtrato),
                               BancoSQL::TabelaHistoricoExtrato);
    // As with the barcode types, a new mapping takes the code of the bank being edited at the time
    // of the insertion.
    Q_HistConcBanco->AfterInsert += [this](DataSet &d) {
        PadroesNovoHistoricoExtrato(d, MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
    };
    Q_HistConcBanco->BeforePost += [](DataSet &d) { AplicaRegraBanco([&] { AntesGravarHistoricoExtrato(d); }); };
    DBGrid_Extrato = new DBGrid(extrato, QStringLiteral("DBGrid_Extrato"), Q_HistConcBanco);
    DBGrid_Extrato->AddColumn(QStringLiteral("HISTORICO_CORRESPONDENTE"), QStringLiteral("Descrição Extrato"), 200);
    DBGrid_Extrato->AddColumn(QStringLiteral("CODIGO_HISTORICO_BANCARIO"), QStringLiteral("Histórico Crédito"), 90);
    DBGrid_Extrato->AddColumn(QStringLiteral("DESC_HIST_CRE"), QStringLiteral("Descrição"), 150);
    DBGrid_Extrato->AddColumn(QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"), QStringLiteral("Histórico Débito"), 90);
    DBGrid_Extrato->AddColumn(QStringLiteral("DESC_HIST_DEB"), QStringLiteral("Descrição"), 150);
    DBGrid_Extrato->AddColumn(QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"), QStringLiteral("Forma Busca"), 80);
    DBGrid_Extrato->AddColumn(QStringLiteral("ATUALIZA_EXTRATO"), QStringLiteral("Atualiza Extrato"), 90);
    // The grid only shows the mappings; changes go through F_Extrato, where the historics are
    // checked.
    DBGrid_Extrato->SetReadOnly(true);
    DBGrid_Extrato->OnDblClick = [this](QObject *) { ExtratoClick(B_ModificaExtrato); };
    DBGrid_Extrato->OnTitleClick = [this](DBGridColumn *c) { OrdenaGridPorColuna(DBGrid_Extrato, c); };
    extrato->AddRow(DBGrid_Extrato);
    QWidget *barraExtrato = Barra(extrato);
    B_AdicionaExtrato = Botao(barraExtrato, QStringLiteral("B_AdicionaExtrato"), QStringLiteral("&Adiciona"));
    B_ModificaExtrato = Botao(barraExtrato, QStringLiteral("B_ModificaExtrato"), QStringLiteral("&Modifica"));
    B_ExcluiExtrato = Botao(barraExtrato, QStringLiteral("B_ExcluiExtrato"), QStringLiteral("&Exclui"));
    for (SpeedButton *b : {B_AdicionaExtrato, B_ModificaExtrato, B_ExcluiExtrato})
        b->OnClick = [this](QObject *s) { ExtratoClick(s); };
    // These entries also pass the buttons, because ExtratoClick tells the three actions apart by
    // Sender.
    auto *menuExtrato = new PopupMenu(this, QStringLiteral("PopupMenuExtrato"));
    menuExtrato->Add(QStringLiteral("AdicionaExtrato1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
                     [this](QObject *) { ExtratoClick(B_AdicionaExtrato); });
    menuExtrato->Add(QStringLiteral("ModificaExtrato1"), QStringLiteral("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return),
                     [this](QObject *) { ExtratoClick(B_ModificaExtrato); });
    menuExtrato->Add(QStringLiteral("ExcluiExtrato1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     [this](QObject *) { ExtratoClick(B_ExcluiExtrato); });
    MenuDaGrade(this, menuExtrato, DBGrid_Extrato);

    TabSheet *produtos = PageControl1->AddSheet(QStringLiteral("TabProdutos"), QStringLiteral("Produtos Financeiros"));
    // This query has no insert or post handlers: AdicionaProdutoClick fills in the key, the bank
    // and the product itself, and there is no dialog for changing a product row.
    Q_ProdutoFinanceiro = Consulta(this, QStringLiteral("Q_ProdutoFinanceiro"),
                                   QString::fromUtf8(BancoSQL::ProdutosFinanceiros), BancoSQL::TabelaProdutoFinanceiro);
    DBGrid_Produto = new DBGrid(produtos, QStringLiteral("DBGrid_Produto"), Q_ProdutoFinanceiro);
    DBGrid_Produto->AddColumn(QStringLiteral("ID_PRODUTO_FINANCEIRO"), QStringLiteral("Código"), 70);
    DBGrid_Produto->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300);
    DBGrid_Produto->SetReadOnly(true);
    produtos->AddRow(DBGrid_Produto);
    QWidget *barraProdutos = Barra(produtos);
    B_AdicionaProduto = Botao(barraProdutos, QStringLiteral("B_AdicionaProduto"), QStringLiteral("Adiciona"));
    B_ExcluiProduto = Botao(barraProdutos, QStringLiteral("B_ExcluiProduto"), QStringLiteral("Exclui"));
    B_AdicionaProduto->OnClick = [this](QObject *s) { AdicionaProdutoClick(s); };
    B_ExcluiProduto->OnClick = [this](QObject *s) { ExcluiProdutoClick(s); };

    FirstTabField = DBEdit1;
    resize(760, 520);
}

void TF_Banco_Detalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // These two dialogs live as long as this window and are reused for each row, unlike the cheque
    // dialogs, which are created for each opening.
    F_TipoCodBar = Form::CreateForm<TF_TipoCodBar>(this);
    F_Extrato = Form::CreateForm<TF_Banco_Detalhe_Extrato_Bancario>(this);
}

void TF_Banco_Detalhe::FormDestroy(QObject *Sender)
{
    // The loop works on the addresses of the members so that it can also set them to null, which
    // the BeforePost handler of Q_TipoCodBar relies on when it tests F_TipoCodBar.
    for (TF_DetailGrid2 **f : {reinterpret_cast<TF_DetailGrid2 **>(&F_TipoCodBar),
                               reinterpret_cast<TF_DetailGrid2 **>(&F_Extrato)})
        if (*f) {
            (*f)->Free();
            *f = nullptr;
        }
    TF_DetailGrid2::FormDestroy(Sender);
}

void TF_Banco_Detalhe::reabreFilhos()
{
    // The child queries receive the bank as a parameter and do not follow MainTable by themselves,
    // so they must be closed, bound and opened again whenever the window shows another bank.
    // Without a MainTable the parameter is null.
    const Variant banco = MainTable ? MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).Value() : Variant();
    for (Query *q : {Q_TipoCodBar, Q_ProdutoFinanceiro, Q_HistConcBanco}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(banco);
        q->Open();
    }
}

void TF_Banco_Detalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    reabreFilhos();
    const bool novo = MainTable && MainTable->State() == DataSetState::Insert;
    // Only an existing bank that BancoHomologado recognises is locked. A row being inserted stays
    // open even if its code would be recognised, otherwise its code and name could not be typed.
    const bool travado = !novo && MainTable && BancoHomologado(MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).Value());
    // The lock covers the code, the name and the correspondent mark; the other fields of the bank
    // are left as they are.
    for (DBEdit *e : {DBEdit1, DBEdit_Nome})
        HabilitaEdicaoControle(e, travado ? 0 : 1);
    DBCheckBox_Correspondente->setEnabled(!travado);
}

void TF_Banco_Detalhe::DBEdit1Exit(QObject *)
{
    // Merely passing through the code field of a row that is not being edited must not change it.
    if (!EmEdicao(MainTable))
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT NOME, HOME_PAGE FROM KAVRO_FIN.BANCO WHERE CODIGO_BANCO = :codigo"));
    // Text that is not a whole number is bound as null and matches no bank, so it ends like an
    // unknown code, with name and home page cleared. For example, " 12 " is trimmed and searched
    // as 12, while "12a" finds nothing.
    bool numero = false;
    const int codigo = DBEdit1->text().trimmed().toInt(&numero);
    q.ParamByName(QStringLiteral("codigo")).SetValue(numero ? Variant(codigo) : Variant());
    q.Open();
    for (const char *c : {"NOME", "HOME_PAGE"}) {
        const QString col = QString::fromLatin1(c);
        if (q.IsEmpty())
            MainTable->FieldByName(col).Clear();
        else
            MainTable->FieldByName(col).SetValue(q.FieldByName(col).Value());
    }
}

// Saves the bank before work on its child rows, which carry its code and, for a new bank, would
// otherwise be written ahead of it. A successful save leaves the row in Browse, so it is put back
// into edit and the user can go on changing it. A row that is not being edited is left untouched.
void TF_Banco_Detalhe::gravaBanco()
{
    if (EmEdicao(MainTable)) {
        Grava();
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
    }
}

// Creates the dialog on the bank's row, shows it and frees it on both ways out; an exception from
// the dialog goes on to the caller after the dialog is freed.
template <class Dialogo> void TF_Banco_Detalhe::abreCheque()
{
    auto *d = Form::CreateForm<Dialogo>(this, MainTable);
    try {
        d->ShowModal();
    } catch (...) {
        d->Free();
        throw;
    }
    d->Free();
}

// One handler for adding, changing and deleting a barcode type, reached from the buttons, the menu
// and the grid's double click. The action is chosen by Sender, and whatever is neither Adiciona
// nor Modifica is taken as a deletion.
void TF_Banco_Detalhe::TipoCodBarClick(QObject *Sender)
{
    // A menu shortcut or a double click does not go through the button itself, so its state is
    // tested here; otherwise a disabled or hidden action could still be run from the keyboard.
    if (!static_cast<SpeedButton *>(Sender)->isEnabled() || !static_cast<SpeedButton *>(Sender)->isVisible())
        return;
    gravaBanco();
    // gravaBanco does nothing for a row that was already in Browse, so this covers that case and
    // the bank is in edit either way.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    if (Sender == B_AdicionaTipo) {
        F_TipoCodBar->NovoRegistro(Q_TipoCodBar);
        return;
    }
    if (Sender == B_ModificaTipo) {
        if (!Q_TipoCodBar->IsEmpty())
            F_TipoCodBar->AlteraRegistro(Q_TipoCodBar);
        return;
    }
    // From here on the action is a deletion. The empty list is refused before the current type's
    // key is read.
    if (Q_TipoCodBar->IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!"),
                   QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // The key is kept in a variable because both the count and the deletion of the field records
    // below are bound to it.
    const Variant tipo = Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    Query conta(QStringLiteral("Data_Base"));
    conta.SQL.SetText(QStringLiteral("SELECT COUNT(1) FROM KAVRO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR"));
    conta.ParamByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(tipo);
    conta.Open();
    // Field records in CONFIG_BOLETO refer to the type, so they have to go before it. With a count
    // of 3 the user is asked and anything but Yes aborts, leaving the type and its records in
    // place; with a count of 0 the question is skipped and the type goes straight to
    // ExcluiRegistro.
    if (!conta.IsEmpty() && conta.Fields(0).AsInteger() > 0) {
        if (Dialogs::MessageBox(QStringLiteral("Existem registros de campos para esse tipo de CodBar.\rDeseja excluir eles para "
                                      "poder continuar?"),
                       QStringLiteral(".:: Confirmação ::."), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
            throw Abort();
        Query apaga(QStringLiteral("Data_Base"));
        apaga.SQL.SetText(QStringLiteral("DELETE FROM KAVRO_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR"));
        apaga.ParamByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(tipo);
        apaga.ExecSQL();
    }
    F_TipoCodBar->ExcluiRegistro(Q_TipoCodBar);
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
}

void TF_Banco_Detalhe::CopiaTipoCodBarClick(QObject *)
{
    if (Q_TipoCodBar->IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!"),
                   QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning, mbOK);
        return;
    }
    // The key is remembered before the dialog opens because the query is reopened afterwards and
    // loses its position.
    const Variant atual = Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).Value();
    auto *d = Form::CreateForm<TF_Copia_Config_Boleto>(this);
    // The source bank and type are handed over through the dialog's members, so they must be set
    // before ShowModal; the two captions only show them to the user.
    d->codigoBancoOrigem = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsFloat();
    d->idTipoCodBarOrigem = atual.toDouble();
    d->L_BancoOrigem->SetCaption(MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsString() + QStringLiteral(" - ") +
                                 MainTable->FieldByName(QStringLiteral("NOME")).AsString());
    d->L_TipoCodBarOrigem->SetCaption(atual.toString() + QStringLiteral(" - ") +
                                      Q_TipoCodBar->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    try {
        d->ShowModal();
    } catch (...) {
        d->Free();
        throw;
    }
    d->Free();
    // Reads the list again, as the copy may have changed it, and then returns to the type that was
    // selected.
    Q_TipoCodBar->Close();
    Q_TipoCodBar->Open();
    Q_TipoCodBar->Locate(QStringLiteral("ID_TIPO_CODBAR"), atual);
}

// Adding is tested before the empty list, since the first mapping is added to an empty grid.
// Changing and deleting need a current row and do nothing without one. The bank is saved in all of
// these cases, even when nothing follows.
void TF_Banco_Detalhe::ExtratoClick(QObject *Sender)
{
    gravaBanco();
    if (Sender == B_AdicionaExtrato)
        F_Extrato->NovoRegistro(Q_HistConcBanco);
    else if (Q_HistConcBanco->IsEmpty())
        return;
    else if (Sender == B_ModificaExtrato)
        F_Extrato->AlteraRegistro(Q_HistConcBanco);
    else
        F_Extrato->ExcluiRegistro(Q_HistConcBanco);
}

void TF_Banco_Detalhe::AdicionaProdutoClick(QObject *)
{
    gravaBanco();
    // Read after gravaBanco, so the search and the new row both use the code the bank was saved
    // with.
    const Variant banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).Value();
    // The bank's code is placed into the statement's text through arg, and converting it to an
    // integer first means only a number can end up there. A null result means no product was
    // chosen, and no row is started.
    const Variant produto = TF_PesquisaGlobal5->Open(
        QString::fromUtf8(BancoSQL::PesquisaProdutoFinanceiro).arg(banco.toInt64()), 1, 2, 2, pgWordSearch);
    if (produto.isNull())
        return;
    Q_ProdutoFinanceiro->Append();
    // The key comes from the database sequence and is set before Post, because no insert handler
    // fills it in.
    Q_ProdutoFinanceiro->FieldByName(QStringLiteral("ID_BANCO_PRODUTO_FINANCEIRO"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_BANCO_PRODUTO_FINANCEIRO")));
    Q_ProdutoFinanceiro->FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(banco);
    Q_ProdutoFinanceiro->FieldByName(QStringLiteral("ID_PRODUTO_FINANCEIRO")).SetValue(produto);
    // The description is looked up and written into the row by hand so that the grid can show it
    // at once, without reopening the query.
    Q_ProdutoFinanceiro->FieldByName(QStringLiteral("DESCRICAO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.PRODUTO_FINANCEIRO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_PRODUTO_FINANCEIRO"), QString(), produto.toString()));
    // Post only places the row among the cached updates; ApplyUpdates sends it to the database and
    // CommitUpdates clears the cache. If sending fails, CancelUpdates drops the pending row so
    // that it neither stays in the grid nor is sent again with the next change, and the error goes
    // on to the caller.
    Q_ProdutoFinanceiro->Post();
    try {
        Q_ProdutoFinanceiro->ApplyUpdates();
        Q_ProdutoFinanceiro->CommitUpdates();
    } catch (...) {
        Q_ProdutoFinanceiro->CancelUpdates();
        throw;
    }
}

void TF_Banco_Detalhe::ExcluiProdutoClick(QObject *)
{
    if (Q_ProdutoFinanceiro->IsEmpty())
        return;
    // The bank's row goes into edit before the question is asked, so it stays in edit even when
    // the user answers No.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir o registro ?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // The deletion is cached like an insertion: when the database refuses it, CancelUpdates brings
    // the row back into the list before the error goes on.
    Q_ProdutoFinanceiro->Delete();
    try {
        Q_ProdutoFinanceiro->ApplyUpdates();
        Q_ProdutoFinanceiro->CommitUpdates();
    } catch (...) {
        Q_ProdutoFinanceiro->CancelUpdates();
        throw;
    }
}

// --- Statement mapping ------------------------------------------------------------------------

TF_Banco_Detalhe_Extrato_Bancario::TF_Banco_Detalhe_Extrato_Bancario(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    // This window edits one row of Q_HistConcBanco: a text found on the bank's statement and the
    // credit and debit historics that correspond to it.
    setObjectName(QStringLiteral("TF_Banco_Detalhe_Extrato_Bancario"));
    SetCaption(QStringLiteral("Banco Extrato Bancário"));
    DBEdit_Descricao = Campo(Client(), QStringLiteral("DBEdit_Descricao"), QStringLiteral("Descrição"),
                             QStringLiteral("HISTORICO_CORRESPONDENTE"));
    DBEdit_Descricao->SetCharCase(EditCharCase::UpperCase);
    DBEdit_Credito = Codigo(Client(), QStringLiteral("DBEdit_Credito"), QStringLiteral("Histórico Bancário Crédito"),
                            QStringLiteral("CODIGO_HISTORICO_BANCARIO"), QStringLiteral("DESC_HIST_CRE"));
    DBEdit_Debito = Codigo(Client(), QStringLiteral("DBEdit_Debito"), QStringLiteral("Histórico Bancário Débito"),
                           QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"), QStringLiteral("DESC_HIST_DEB"));
    B_PesquisaCredito = BotaoDePesquisa(DBEdit_Credito);
    B_PesquisaDebito = BotaoDePesquisa(DBEdit_Debito);
    // The letter 'C' or 'D' runs through both methods below and selects the edit, the code and
    // description columns and the historics searched.
    B_PesquisaCredito->OnClick = [this](QObject *) { PesquisaHistorico('C'); };
    B_PesquisaDebito->OnClick = [this](QObject *) { PesquisaHistorico('D'); };
    DBEdit_Credito->OnExit = [this](QObject *) { HistoricoExit('C'); };
    DBEdit_Debito->OnExit = [this](QObject *) { HistoricoExit('D'); };
    DBCheckBox_Atualiza = Marca(Client(), QStringLiteral("DBCheckBox_Atualiza"), QStringLiteral("Atualiza Extrato"),
                                QStringLiteral("ATUALIZA_EXTRATO"));
    // Captions and stored values are paired by position: "Texto Exato" stores "0" and "Texto
    // Iniciado Por" stores "1". Changing the order of one list without the other would change the
    // meaning of rows already saved.
    DBRadioGroup_Forma = new DBRadioGroup(Client(), QStringLiteral("DBRadioGroup_Forma"), QStringLiteral("Forma Busca"),
                                          {QStringLiteral("Texto Exato"), QStringLiteral("Texto Iniciado Por")}, nullptr,
                                          QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"),
                                          {QStringLiteral("0"), QStringLiteral("1")});
    Client()->AddRow(DBRadioGroup_Forma);
    FirstTabField = DBEdit_Descricao;
    resize(560, 240);
}

// Turns the typed code into its description, which HistoricoExtrato supplies or refuses for the
// given kind. It runs when the user leaves either code field and again after a search.
void TF_Banco_Detalhe_Extrato_Bancario::HistoricoExit(char tipo)
{
    if (!EmEdicao(MainTable))
        return;
    DBEdit *edit = tipo == 'C' ? DBEdit_Credito : DBEdit_Debito;
    const QString descricao = QString::fromLatin1(tipo == 'C' ? "DESC_HIST_CRE" : "DESC_HIST_DEB");
    try {
        MainTable->FieldByName(descricao).SetAsString(HistoricoExtrato(edit->text(), tipo));
    } catch (const RecusaBanco &r) {
        // The focus goes back to the refused code before the message, because MostraRecusaBanco
        // throws and nothing after it would run.
        edit->setFocus();
        MostraRecusaBanco(r);
    }
}

// Lets the user pick a historic from the search window and then treats the choice like a typed
// code.
void TF_Banco_Detalhe_Extrato_Bancario::PesquisaHistorico(char tipo)
{
    DBEdit *edit = tipo == 'C' ? DBEdit_Credito : DBEdit_Debito;
    edit->setFocus();
    // The search window is shared with other callers, so its statement, result column and word
    // search are set again before each opening. The letter goes into the statement through arg,
    // which is how the same text serves credit and debit.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(
        QString::fromUtf8(BancoSQL::PesquisaHistoricoExtrato).arg(QChar::fromLatin1(tipo)));
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant codigo = TF_PesquisaGlobal->Open();
    if (codigo.isNull() || !MainTable)
        return;
    // The row must be in edit both for the field to accept the code and for HistoricoExit, which
    // returns at once on a row that is not being edited.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(edit == DBEdit_Credito ? QStringLiteral("CODIGO_HISTORICO_BANCARIO")
                                                  : QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"))
        .SetValue(codigo);
    // Setting the field from code does not fire the edit's exit event, so the description is
    // fetched here. HistoricoExit reads the code from the edit's text, which is why the field is
    // set first.
    HistoricoExit(tipo);
}
