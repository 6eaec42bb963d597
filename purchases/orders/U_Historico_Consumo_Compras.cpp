/*
 * Lets the user search purchase requests, select some and preview or print them with the
 * consumption, stock, latest purchases and pending orders of their materials. The search opens
 * Q_Solicitacao from the filter boxes, Selecionadas turns the selected grid rows into request
 * keys, and Imprime_Relatorio builds a report from those keys. The report has one main query that
 * drives the request band. Before that band prints, QRBand1BeforePrint reopens the dependent
 * queries for the request's material, and the sub-detail bands that follow read two of them. A
 * search must therefore come before a selection, and a selection before the report.
 */
#include "purchases/orders/U_Historico_Consumo_Compras.h"

#include "purchases/orders/OrdemCompraRegras.h"
#include "purchases/orders/OrdemCompraSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/PesquisaSQL.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QPrinterInfo>

namespace {

const char *const FormatoQuantidade = "##,###,###,##0.00";

// A whole-number box ("0" format) between two values.
Edit *numero(QWidget *pai, const char *nome, int minimo, int maximo, int valor)
{
    auto *e = new Edit(pai, QString::fromLatin1(nome));
    // The validator is a child of the box and is deleted with it. It acts on what the user types;
    // text set from code, as in the next statement, is not checked by it.
    e->setValidator(new QIntValidator(minimo, maximo, e));
    e->SetText(QString::number(valor));
    e->setMaximumWidth(80);
    return e;
}

// An empty or non-numeric box gives 0, because toInt returns 0 when it fails. This is how a
// material or company left blank reaches the search.
int inteiro(const Edit *e)
{
    return e->Text().trimmed().toInt();
}

} // namespace

// The report ----------------------------------------------------------------------------------------

TF_Rel_Historico_Consumo_Compras::TF_Rel_Historico_Consumo_Compras(const QStringList &solicitacoes)
{
    title = QStringLiteral("Solicitação de Compras");
    QRLabel1->caption = title;
    printIfEmpty = false;
    // The database must already be registered under this name when a report is created, as the
    // queries below are all built on it.
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // These queries get no owner, so the destructor has to delete them. A query added here must be
    // added to the list there too.
    const auto cria = [&base](const char *sql) {
        auto *q = new Query(base);
        q->SQL.SetText(QString::fromUtf8(sql));
        return q;
    };
    Q_Relatorio = cria(OrdemCompraSQL::Relatorio);
    // The keys travel as one list parameter, so the statement's text stays the same for one
    // request or for fifty.
    Q_Relatorio->ParamByName(QStringLiteral("solicitacoes")).SetAsStrings(solicitacoes);
    Q_Mes = cria(OrdemCompraSQL::Mes);
    Q_Dados = cria(OrdemCompraSQL::Dados);
    Q_Ultima_Compra = cria(OrdemCompraSQL::UltimaCompra);
    Q_Ultimo_Pedido = cria(OrdemCompraSQL::UltimoPedido);
    // The report and its bands receive plain pointers to these row sources, while the unique_ptr
    // members own them. They have to stay alive for as long as the report is printed or previewed.
    linhas_ = std::make_unique<DataSetRowSource>(*Q_Relatorio);
    compras_ = std::make_unique<DataSetRowSource>(*Q_Ultima_Compra);
    pedidos_ = std::make_unique<DataSetRowSource>(*Q_Ultimo_Pedido);
    source = linhas_.get();
    // Opened before the layout is built, because the end of the constructor needs the first
    // request's material.
    Q_Relatorio->Open();

    // One request: its data, then the consumption block.
    QRBand1 = addBand(ReportBandType::Detail, 86, QStringLiteral("QRBand1"));
    QRBand1->frame.top = true;
    // The default width of 32 fits the left column: a label from 0 ends at 32 and its value starts
    // at 34. Labels placed elsewhere pass a width of their own.
    const auto rotulo = [this](const char *texto, double esquerda, double topo, double largura = 32) {
        ReportLabel *l = QRBand1->addLabel(QString::fromUtf8(texto), esquerda, topo, largura, 5);
        l->font.setBold(true);
        return l;
    };
    // The layout keeps to a total width of 190. The material's name starts at 55 and is 135 wide,
    // and the observation starts at 34 and is 156 wide, so both end at 190. The rows from 2 to 44
    // are 6 apart and 5 high, which leaves a gap of 1 between them.
    const auto campo = [this](const char *coluna, double esquerda, double topo, double largura, const char *formato = nullptr) {
        ReportField *f = QRBand1->addField(QString::fromLatin1(coluna), esquerda, topo, largura, 5);
        if (formato)
            f->displayFormat = QString::fromLatin1(formato);
        return f;
    };
    rotulo("Solicitação:", 0, 2);
    // Labels created with an empty text, like this one, get their caption in QRBand1BeforePrint;
    // the fields name a column of the main query instead.
    QRLabel_Solicitacao = QRBand1->addLabel(QString(), 34, 2, 40, 5);
    rotulo("Solicitante:", 80, 2, 25);
    campo("SOLICITANTE", 106, 2, 84);
    rotulo("Material:", 0, 8);
    campo("CODIGO_MATERIAL", 34, 8, 20);
    campo("MATERIAL", 55, 8, 135);
    rotulo("Grupo:", 0, 14);
    campo("GRUPO", 34, 14, 60);
    rotulo("Família:", 100, 14, 25);
    campo("FAMILIA", 126, 14, 64);
    rotulo("Data:", 0, 20);
    campo("DATA", 34, 20, 30, "dd/mm/yyyy");
    rotulo("Data de Necessidade:", 80, 20, 45);
    campo("PREVISAO_ENTREGA", 126, 20, 30, "dd/mm/yyyy");
    rotulo("Quantidade:", 0, 26);
    campo("QUANTIDADE", 34, 26, 30, "#########0.00")->alignment = ReportAlignment::Right;
    campo("CODIGO_UNIDADE_MEDIDA", 66, 26, 12);
    rotulo("ICMS Entrada:", 0, 32);
    campo("ICMS_ENTRADA", 34, 32, 15, "##0.00");
    rotulo("IPI Entrada:", 50, 32, 25);
    campo("IPI_ENTRADA", 76, 32, 15, "##0.00");
    rotulo("ICMS Saída:", 95, 32, 25);
    campo("ICMS_SAIDA", 121, 32, 15, "##0.00");
    rotulo("IPI Saída:", 140, 32, 22);
    campo("IPI_SAIDA", 163, 32, 15, "##0.00");
    rotulo("Observação:", 0, 38);
    campo("OBSERVACAO", 34, 38, 156);
    rotulo("Empresa:", 0, 44);
    campo("RAZAO_SOCIAL", 34, 44, 156);
    rotulo("Consumo nos últimos 6 meses", 0, 51, 80);
    QRRichText1 = QRBand1->add<ReportMemo>();
    // The consumption text occupies 57 to 67, just above the row of the average at 68. Making it
    // taller means moving the two rows below it and the band's height of 86.
    QRRichText1->setGeometry(0, 57, 190, 10);
    rotulo("Média de Consumo:", 0, 68, 40);
    QRLabel_Media = QRBand1->addLabel(QString(), 41, 68, 30, 5);
    rotulo("Est. Mínimo:", 75, 68, 25);
    QRLabel_EstoqueMinimo = QRBand1->addLabel(QString(), 101, 68, 30, 5);
    rotulo("Qtd Estoque:", 0, 74, 40);
    QRLabel_Estoque = QRBand1->addLabel(QString(), 41, 74, 30, 5);
    rotulo("Lead Time:", 75, 74, 25);
    QRLabel_LeadTime = QRBand1->addLabel(QString(), 101, 74, 30, 5);
    // Without this hook the empty labels would stay blank, and the two lists would remain on the
    // first request's material for the whole report.
    QRBand1->beforePrint = [this](ReportBand &, bool &) { QRBand1BeforePrint(); };

    // The three latest purchases: a title, then one band per entry.
    ReportBand *tituloCompras = addBand(ReportBandType::SubDetail, 12, QStringLiteral("QRSubDetail_TituloCompras"));
    ReportLabel *compras = tituloCompras->addLabel(QStringLiteral("3 Últimas Compras"), 0, 0, 80, 5);
    compras->font.setBold(true);
    // Positions and widths repeat those of the fields in the entry band below, so a column has to
    // be moved in both places. The supplier, for example, starts at 62 and is 62 wide, ending at
    // 124, and the expected delivery starts at 125.
    const struct {
        const char *titulo;
        double esquerda, largura;
    } colunasCompra[] = {{"Data", 0, 22}, {"CNPJ / CPF", 23, 38}, {"Fornecedor", 62, 62}, {"Prev. Ent.", 125, 22},
                         {"Qtd. Req.", 148, 20}, {"Valor", 170, 20}};
    for (const auto &c : colunasCompra)
        tituloCompras->addLabel(QString::fromUtf8(c.titulo), c.esquerda, 6, c.largura, 5)->font.setBold(true);
    // An entry takes three lines, at 0, 6 and 11. The last one ends at 16, inside the height of
    // 17.
    ReportBand *compra = addBand(ReportBandType::SubDetail, 17, QStringLiteral("QRSubDetail_Compras"));
    compra->source = compras_.get();
    compra->addField(QStringLiteral("DATA_ENTRADA"), 0, 0, 22, 5)->displayFormat = QStringLiteral("dd/mm/yyyy");
    compra->addField(QStringLiteral("CGC"), 23, 0, 38, 5);
    compra->addField(QStringLiteral("FORNECEDOR"), 62, 0, 62, 5);
    compra->addField(QStringLiteral("PREVISAO_ENTREGA"), 125, 0, 22, 5)->displayFormat = QStringLiteral("dd/mm/yyyy");
    ReportField *quantidade = compra->addField(QStringLiteral("QUANTIDADE"), 148, 0, 20, 5);
    quantidade->displayFormat = QStringLiteral("######0.00");
    quantidade->alignment = ReportAlignment::Right;
    ReportField *valor = compra->addField(QStringLiteral("VALOR_UNITARIO"), 170, 0, 20, 5);
    valor->displayFormat = QStringLiteral("##,###,##0.00");
    valor->alignment = ReportAlignment::Right;
    compra->addLabel(QStringLiteral("Contato:"), 0, 6, 20, 5);
    compra->addField(QStringLiteral("VENDEDOR"), 21, 6, 60, 5);
    compra->addLabel(QStringLiteral("Telefone:"), 85, 6, 20, 5);
    compra->addField(QStringLiteral("FONE"), 106, 6, 40, 5);
    compra->addLabel(QStringLiteral("Ordem Compra:"), 0, 11, 30, 5);
    compra->addField(QStringLiteral("ORDEM_COMPRA"), 31, 11, 40, 5);

    // Four of the pending requests and undelivered orders.
    ReportBand *tituloPedidos = addBand(ReportBandType::SubDetail, 13, QStringLiteral("QRSubDetail_TituloPedidos"));
    tituloPedidos->addLabel(QStringLiteral("4 Últimas Solicitações"), 0, 1, 80, 5)->font.setBold(true);
    // As with the purchases, these three titles share position and width with the fields of the
    // band that follows: 0 and 22, 23 and 35, 62 and 128.
    tituloPedidos->addLabel(QStringLiteral("Data"), 0, 7, 22, 5)->font.setBold(true);
    tituloPedidos->addLabel(QStringLiteral("Qtde Solicitada"), 23, 7, 35, 5)->font.setBold(true);
    tituloPedidos->addLabel(QStringLiteral("Situação"), 62, 7, 128, 5)->font.setBold(true);
    ReportBand *pedido = addBand(ReportBandType::SubDetail, 6, QStringLiteral("QRSubDetail_Pedidos"));
    pedido->source = pedidos_.get();
    pedido->addField(QStringLiteral("DATA"), 0, 0, 22, 5)->displayFormat = QStringLiteral("dd/mm/yyyy");
    ReportField *solicitada = pedido->addField(QStringLiteral("QUANTIDADE"), 23, 0, 35, 5);
    solicitada->displayFormat = QStringLiteral("##,###,###,##0.00");
    solicitada->alignment = ReportAlignment::Right;
    pedido->addField(QStringLiteral("SITUACAO"), 62, 0, 128, 5);

    // Gives both lists an open query before the first request band is reached. With no request
    // there is no material to ask for, and they stay closed.
    if (!Q_Relatorio->IsEmpty()) {
        const int material = Q_Relatorio->FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsInteger();
        abre(Q_Ultima_Compra, material, -1);
        abre(Q_Ultimo_Pedido, material, -1);
    }
}

TF_Rel_Historico_Consumo_Compras::~TF_Rel_Historico_Consumo_Compras()
{
    // The constructor made these queries without an owner, so they are released here.
    for (Query *q : {Q_Relatorio, Q_Mes, Q_Dados, Q_Ultima_Compra, Q_Ultimo_Pedido})
        delete q;
}

// Runs a dependent query again for another material. A negative company means that the statement
// is not given an EMPRESA value, which is how the purchases and the pending orders are called; a
// company of 0 is still passed. Closing first makes Open execute with the new values instead of
// keeping the old rows.
void TF_Rel_Historico_Consumo_Compras::abre(Query *q, int material, int empresa)
{
    q->Close();
    q->ParamByName(QStringLiteral("MATERIAL")).SetAsInteger(material);
    if (empresa >= 0)
        q->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    q->Open();
}

void TF_Rel_Historico_Consumo_Compras::QRBand1BeforePrint()
{
    // Year and number are joined with a slash: year 2000 and number 15 give 2000/15.
    QRLabel_Solicitacao->caption = Q_Relatorio->FieldByName(QStringLiteral("ANO_SOLICITACAO")).AsString() + u'/' +
                                   Q_Relatorio->FieldByName(QStringLiteral("NUMERO_SOLICITACAO")).AsString();
    const int material = Q_Relatorio->FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsInteger();
    const int empresa = Q_Relatorio->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();

    abre(Q_Mes, material, empresa);
    QList<std::pair<QString, double>> meses;
    // Takes at most six months, in the order the query returns them. Nine rows stop after the
    // sixth, and four rows give a list of four, which goes to ResumoConsumo without being padded.
    for (Q_Mes->First(); !Q_Mes->Eof() && meses.size() < 6; Q_Mes->Next())
        meses.append({Q_Mes->FieldByName(QStringLiteral("DATA")).AsString(), Q_Mes->FieldByName(QStringLiteral("VALOR")).AsFloat()});
    const ConsumoSeisMeses consumo = ResumoConsumo(meses);
    QRRichText1->lines = QStringList{consumo.texto};
    QRLabel_Media->caption = FormatFloat(QString::fromLatin1(FormatoQuantidade), consumo.media);

    abre(Q_Dados, material, empresa);
    // A material may have no stock data for this company. The labels are reused from one request
    // to the next, so they are then set to an empty text; otherwise the previous request's figures
    // would be printed again. Empty also stays distinct from a stored zero, which prints as a
    // number.
    const bool comDados = !Q_Dados->IsEmpty();
    QRLabel_EstoqueMinimo->caption =
        comDados ? FormatFloat(QString::fromLatin1(FormatoQuantidade), Q_Dados->FieldByName(QStringLiteral("ESTOQUE_MINIMO")).AsFloat())
                 : QString();
    QRLabel_Estoque->caption =
        comDados ? FormatFloat(QString::fromLatin1(FormatoQuantidade), Q_Dados->FieldByName(QStringLiteral("ESTOQUE_ATUAL")).AsFloat())
                 : QString();
    QRLabel_LeadTime->caption = comDados ? Q_Dados->FieldByName(QStringLiteral("LEAD_TIME")).AsString() : QString();

    // The two lists after the request belong to its material.
    abre(Q_Ultima_Compra, material, -1);
    abre(Q_Ultimo_Pedido, material, -1);
}

// The print dialog -----------------------------------------------------------------------------------

TF_Dialogo_Impressao::TF_Dialogo_Impressao(QWidget *Owner) : TFilter(Owner)
{
    setObjectName(QStringLiteral("F_Dialogo_Impressao"));
    SetCaption(QStringLiteral("Imprimir"));
    Impressora = new ComboBox(Client(), QStringLiteral("Impressora"));
    Impressora->addItems(QPrinterInfo::availablePrinterNames());
    // The box is editable so that a printer name absent from the list can be typed; the system's
    // default printer is the first suggestion.
    Impressora->setEditable(true);
    Impressora->setCurrentText(QPrinterInfo::defaultPrinterName());
    Copias = new SpinEdit(Client(), QStringLiteral("Copias"), 1, 99, 1);
    Client()->AddRow(QStringLiteral("Impressora"), Impressora);
    Client()->AddRow(QStringLiteral("Cópias"), Copias);
}

void TF_Dialogo_Impressao::B_OKClick(QObject *Sender)
{
    // Imprime_Relatorio reads this flag once ShowModal returns, and drops the printing when it is
    // false. It is set before the base handler, so it already holds whatever that handler does to
    // the window.
    confirmou = true;
    TFilter::B_OKClick(Sender);
}

// The parameters window ------------------------------------------------------------------------------

TF_Historico_Consumo_Compras::TF_Historico_Consumo_Compras(QWidget *Owner) : TF_Print_Form(Owner)
{
    setObjectName(QStringLiteral("F_Historico_Consumo_Compras"));
    SetCaption(QStringLiteral("Consulta e Impressão de Solicitações de Compra"));
    Q_Solicitacao = OrdemCompraSQL::Consulta(this, "Q_Solicitacao", QString::fromUtf8(OrdemCompraSQL::SolicitacoesHistorico));

    // Puts several controls side by side in one form row. They were created under another parent
    // and are moved to the row's widget, which owns them from then on. The closing stretch keeps
    // them together at the left.
    const auto linha = [this](const QString &rotulo, std::initializer_list<QWidget *> itens) {
        auto *w = new QWidget(Client());
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget *i : itens) {
            i->setParent(w);
            l->addWidget(i);
        }
        l->addStretch();
        Client()->AddRow(rotulo, w);
    };
    DateEdit1 = new Edit(this, QStringLiteral("DateEdit1"));
    DateEdit2 = new Edit(this, QStringLiteral("DateEdit2"));
    for (Edit *e : {DateEdit1, DateEdit2}) {
        e->SetEditMask(QStringLiteral("!99/99/9999;1; "));
        e->setMaximumWidth(100);
    }
    linha(QStringLiteral("Período"), {DateEdit1, new Label(this, QString(), QStringLiteral("a")), DateEdit2});

    Edit1 = numero(this, "Edit1", 0, 999999999, 0);
    // Emptied after creation, because an empty box, not a 0, is what Edit1Exit takes as no
    // material chosen. The company's box is treated the same way.
    Edit1->clear();
    b_material = new SpeedButton(this, QStringLiteral("b_material"), QStringLiteral("..."));
    Label4 = new Label(this, QStringLiteral("Label4"), QStringLiteral("< Todas >"));
    linha(QStringLiteral("Material"), {Edit1, b_material, Label4});

    // The request range starts as 2000/0 to 2000/999999. Unlike the material and the company,
    // these boxes are never emptied here, and the years accept typing between 1999 and 9999.
    Edit_Ano_Sol_Inicial = numero(this, "Edit_Ano_Sol_Inicial", 1999, 9999, 2000);
    Edit_Numero_Sol_Inicial = numero(this, "Edit_Numero_Sol_Inicial", 0, 999999999, 0);
    Edit_Ano_Sol_Final = numero(this, "Edit_Ano_Sol_Final", 1999, 9999, 2000);
    Edit_Numero_Sol_Final = numero(this, "Edit_Numero_Sol_Final", 0, 999999999, 999999);
    linha(QStringLiteral("Solicitação"), {Edit_Ano_Sol_Inicial, Edit_Numero_Sol_Inicial, new Label(this, QString(), QStringLiteral("a")),
                                          Edit_Ano_Sol_Final, Edit_Numero_Sol_Final});

    Edit2 = numero(this, "Edit2", 0, 9999, 0);
    Edit2->clear();
    b_Empresa = new SpeedButton(this, QStringLiteral("b_Empresa"), QStringLiteral("..."));
    Label8 = new Label(this, QStringLiteral("Label8"), QStringLiteral("< Todas >"));
    linha(QStringLiteral("Empresa"), {Edit2, b_Empresa, Label8});

    SpeedButton2 = new SpeedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Pesquisar"));
    Button1 = new SpeedButton(this, QStringLiteral("Button1"), QStringLiteral("Selecionar tudo ..."));
    // There is nothing to select before a search; SpeedButton2Click enables the button.
    Button1->SetEnabled(false);
    linha(QString(), {SpeedButton2, Button1});

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), Q_Solicitacao);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 60);
    DBGrid1->AddColumn(QStringLiteral("ANO_SOLICITACAO"), QStringLiteral("Ano"), 50);
    DBGrid1->AddColumn(QStringLiteral("NUMERO_SOLICITACAO"), QStringLiteral("Número"), 70);
    DBGrid1->AddColumn(QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Material"), 70);
    DBGrid1->AddColumn(QStringLiteral("MATERIAL"), QStringLiteral("Descrição"), 240);
    DBGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
    DBGrid1->SetReadOnly(true);
    // The selected rows, not the current one, are what the report is made from, so several can be
    // marked at once.
    DBGrid1->SetMultiSelect(true);
    Client()->AddRow(DBGrid1);

    Edit1->OnExit = [this](QObject *s) { Edit1Exit(s); };
    Edit2->OnExit = [this](QObject *s) { Edit2Exit(s); };
    b_material->OnClick = [this](QObject *s) { b_materialClick(s); };
    b_Empresa->OnClick = [this](QObject *s) { b_EmpresaClick(s); };
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    Button1->OnClick = [this](QObject *s) { Button1Click(s); };
    // Preview and print share one path, and the flag decides whether the printer is asked for.
    B_Visualiza->OnClick = [this](QObject *) { Imprime_Relatorio(false); };
    B_Imprime->OnClick = [this](QObject *) { Imprime_Relatorio(true); };
}

// The base handler goes first and receives the key by reference, so F3 is tested on what it leaves
// there. F3 opens the lookup of the box that has the focus, material or company; in other controls
// the key passes on unchanged.
void TF_Historico_Consumo_Compras::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    TF_Print_Form::FormKeyDown(Sender, Key, Shift);
    if (Key != Qt::Key_F3)
        return;
    if (KeyTarget() == Edit1) {
        // Zeroed before the click to mark the key as handled, since the lookup runs inside that
        // call.
        Key = 0;
        b_material->Click();
    } else if (KeyTarget() == Edit2) {
        Key = 0;
        b_Empresa->Click();
    }
}

void TF_Historico_Consumo_Compras::b_materialClick(QObject *)
{
    const Variant codigo = PesquisaSQL(QString::fromUtf8(OrdemCompraSQL::PesquisaMaterial), 2, true);
    // A null result leaves the box and its label as they were.
    if (codigo.isNull())
        return;
    Edit1->SetText(codigo.toString());
    // Setting the text from code does not make the box lose focus, so the exit handler is called
    // directly to bring the name beside the code up to date.
    Edit1Exit(Edit1);
}

void TF_Historico_Consumo_Compras::b_EmpresaClick(QObject *)
{
    const Variant codigo = PesquisaSQL(QString::fromUtf8(OrdemCompraSQL::PesquisaEmpresa), 1, true);
    if (codigo.isNull())
        return;
    Edit2->SetText(codigo.toString());
    // Called by hand for the same reason as in the material's lookup: the label would otherwise
    // still name the previous company.
    Edit2Exit(Edit2);
}

void TF_Historico_Consumo_Compras::Edit1Exit(QObject *)
{
    // Spaces alone count as empty. A typed 0 does not: it is looked up as a code, although the
    // search receives 0 in both cases.
    if (Edit1->Text().trimmed().isEmpty()) {
        Label4->SetCaption(QStringLiteral("< Todos >"));
        return;
    }
    // The statement cuts the name to 60 characters so that it fits beside the box.
    Label4->SetCaption(RetornaValorCampo(QStringLiteral("KAVRO_MAT.MATERIAL"), QStringLiteral("substr(nome,1,60)"),
                                         QStringLiteral("codigo_material"), QString(), Variant(inteiro(Edit1)))
                           .toString());
}

void TF_Historico_Consumo_Compras::Edit2Exit(QObject *)
{
    if (Edit2->Text().trimmed().isEmpty()) {
        Label8->SetCaption(QStringLiteral("< Todas >"));
        return;
    }
    Label8->SetCaption(RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("Razao_social"),
                                         QStringLiteral("Codigo_Empresa"), QString(), Variant(inteiro(Edit2)))
                           .toString());
}

void TF_Historico_Consumo_Compras::SpeedButton2Click(QObject *)
{
    DateTime inicio, fim;
    // Both date checks come before the query is closed, so a refused search leaves the previous
    // list and its selection untouched. Text that is not a date is refused with the same message
    // as an empty box.
    if (!TryStrToDate(DateEdit1->Text(), inicio) || !TryStrToDate(DateEdit2->Text(), fim)) {
        DateEdit1->setFocus();
        throw Exception(QStringLiteral("Data Inicial ou Data Final não pode ser nula !"));
    }
    // Equal dates pass and give a period of one day; an end one day before the start is refused.
    if (fim < inicio) {
        DateEdit1->setFocus();
        throw Exception(QStringLiteral("Data Inicial não pode ser maior que Data Final !"));
    }
    Q_Solicitacao->Close();
    Q_Solicitacao->ParamByName(QStringLiteral("data_inicial")).SetAsDate(inicio);
    Q_Solicitacao->ParamByName(QStringLiteral("data_final")).SetAsDate(fim);
    // Blank material and company boxes arrive here as 0 through inteiro, so the parameters always
    // have a value.
    Q_Solicitacao->ParamByName(QStringLiteral("material")).SetAsInteger(inteiro(Edit1));
    Q_Solicitacao->ParamByName(QStringLiteral("ano_inicial")).SetAsInteger(inteiro(Edit_Ano_Sol_Inicial));
    Q_Solicitacao->ParamByName(QStringLiteral("numero_inicial")).SetAsLargeInt(inteiro(Edit_Numero_Sol_Inicial));
    Q_Solicitacao->ParamByName(QStringLiteral("ano_final")).SetAsInteger(inteiro(Edit_Ano_Sol_Final));
    Q_Solicitacao->ParamByName(QStringLiteral("numero_final")).SetAsLargeInt(inteiro(Edit_Numero_Sol_Final));
    Q_Solicitacao->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(inteiro(Edit2));
    Q_Solicitacao->Open();
    // Nothing is chosen until the user chooses: the current row is no choice.
    DBGrid1->View()->clearSelection();
    // Reached after the query has opened; if Open throws, the button keeps the state it had.
    Button1->SetEnabled(true);
}

void TF_Historico_Consumo_Compras::Button1Click(QObject *)
{
    // Selecting through the view means that Selecionadas finds these rows exactly as if they had
    // been clicked one by one.
    DBGrid1->View()->selectAll();
}

// Gives the request keys of the selected rows from top to bottom. The result is empty before the
// first search as well as when nothing is selected, and Imprime_Relatorio answers both with the
// same message.
QStringList TF_Historico_Consumo_Compras::Selecionadas() const
{
    QStringList chaves;
    if (!Q_Solicitacao->Active())
        return chaves;
    const Field *campo = Q_Solicitacao->FindField(QStringLiteral("SEQUENCIAL_SOLICITACAO"));
    QList<int> linhas;
    // Qt does not promise any order for selectedRows, so the row numbers are collected and sorted:
    // rows clicked as 7, 2 and 4 give the keys of 2, 4 and 7.
    for (const QModelIndex &i : DBGrid1->View()->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    // The values are read from the grid's model by row number, not through the query's current
    // row.
    for (int l : linhas)
        chaves << DBGrid1->Model()->ValueAt(l, *campo).toString();
    return chaves;
}

void TF_Historico_Consumo_Compras::Imprime_Relatorio(bool Imprimir)
{
    QString impressora;
    int copias = 1;
    // A preview skips the dialog and leaves the printer and the copies at their initial values,
    // which it does not use.
    if (Imprimir) {
        auto *dialogo = Form::CreateForm<TF_Dialogo_Impressao>(this);
        // Frees the dialog on each way out of this block: the early return when the user does not
        // confirm, an exception, or the normal end.
        struct Libera {
            TF_Dialogo_Impressao *d;
            ~Libera() { d->Free(); }
        } libera{dialogo};
        dialogo->ShowModal();
        if (!dialogo->confirmou)
            return;
        // The choices are copied to the outer variables because the dialog is gone once the block
        // closes.
        impressora = dialogo->Impressora->currentText().trimmed();
        copias = dialogo->Copias->Value();
    }
    // When printing, the selection is examined after the dialog, so a user with nothing selected
    // sees the message after confirming. No report has been built at that point.
    const QStringList solicitacoes = Selecionadas();
    if (solicitacoes.isEmpty()) {
        DBGrid1->setFocus();
        throw Exception(QStringLiteral("É necessário selecionar as solicitações !"));
    }
    // The report lives on the stack and opens its main query while being built. It is destroyed
    // with its queries when this method returns, so print and preview must be done with it by
    // then.
    TF_Rel_Historico_Consumo_Compras relatorio(solicitacoes);
    if (Imprimir)
        relatorio.print(impressora, copias);
    else
        relatorio.preview();
}
