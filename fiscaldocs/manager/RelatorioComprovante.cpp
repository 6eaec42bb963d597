/*
 * Builds three printed reports about deliveries: receipts for notes, a traceability summary of
 * their orders and a list of stubs. Each constructor creates the bands and fields once and ties
 * them to row sources over queries; hooks then fill in what changes from record to record. In the
 * receipts, one query lists the pages, and the header band's hook reopens the other queries for
 * the current page, so the bands below it rely on that hook having run first. It also hands each
 * order to a callback, and the traceability rows are read only after the last one was handed over.
 */
#include "fiscaldocs/manager/RelatorioComprovante.h"

#include "fiscaldocs/manager/U_eDocComprovanteSQL.h"
#include "fiscaldocs/manager/ConsultaRelatorio.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "foundation/ConsultaSQL.h"
#include "platform/db/Query.h"
#include "platform/report/Code128.h"

namespace {

// Closes the query before setting the new values and opens it again to run with them. Without the
// reopening, the bands would go on showing the rows of the previous receipt.
void reabre(Query &q, const QList<QPair<QString, Variant>> &parametros)
{
    q.Close();
    for (const auto &[nome, valor] : parametros)
        q.ParamByName(nome).SetValue(valor);
    q.Open();
}

ReportLabel *rotulo(ReportBand *banda, const QString &texto, double esquerda, double topo, double largura, bool negrito = false)
{
    ReportLabel *l = banda->addLabel(texto, esquerda, topo, largura, 4);
    l->font.setPointSize(7);
    l->font.setBold(negrito);
    return l;
}

// A display format also brings right alignment, so numeric columns line up; text columns pass no
// format and keep the default alignment.
ReportField *campo(ReportBand *banda, const char *nome, double esquerda, double topo, double largura, const QString &formato = {})
{
    ReportField *f = banda->addField(QString::fromLatin1(nome), esquerda, topo, largura, 4);
    f->font.setPointSize(7);
    f->displayFormat = formato;
    if (!formato.isEmpty())
        f->alignment = ReportAlignment::Right;
    return f;
}

} // namespace

// Opens only the page query, with `linhas` as the number of items per page; the note's queries
// wait for the parameters that ppDetailBand1BeforePrint gives them. The filler is sized for 13
// lines, so `linhas` should not exceed that. The callback may be empty.
TRelatorioComprovante::TRelatorioComprovante(int linhas, std::function<void(const Variant &pedido)> pedidoImpresso)
    : Q_ComprovanteQuebra(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteQuebra)), Q_Comprovante(ConsultaRelatorio(U_eDocComprovanteSQL::Comprovante)),
      Q_ComprovanteTitulos(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteTitulos)),
      Q_ComprovanteTotal(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteTotal)),
      Q_ComprovanteRastreabilidade(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteRastreabilidade)),
      pedidoImpresso_(std::move(pedidoImpresso))
{
    title = QStringLiteral("Comprovante de Entrega");
    margins = QMarginsF(10, 10, 10, 10);
    Q_ComprovanteQuebra->ParamByName(QStringLiteral("linhas")).SetAsInteger(linhas);
    Q_ComprovanteQuebra->Open();
    // The row sources refer to the queries, so a query can be reopened later without rebuilding
    // its source. In the class they are declared after the queries and are therefore destroyed
    // before them.
    paginas_ = std::make_unique<DataSetRowSource>(*Q_ComprovanteQuebra);
    linhas_ = std::make_unique<DataSetRowSource>(*Q_Comprovante);
    totais_ = std::make_unique<DataSetRowSource>(*Q_ComprovanteTotal);
    source = paginas_.get();

    // The receipt's header: the note, the customer, the copy and the page.
    ppDetailBand1 = addBand(ReportBandType::Detail, 41, QStringLiteral("ppDetailBand1"));
    rotulo(ppDetailBand1, QStringLiteral("Comprovante de Entrega"), 0, 0, 80, true)->font.setPointSize(10);
    ppLabelVia = rotulo(ppDetailBand1, QString(), 120, 0, 30, true);
    ppLabelPagina = rotulo(ppDetailBand1, QString(), 160, 0, 30, true);
    ppLabelPagina->alignment = ReportAlignment::Right;
    // The band gets no source of its own; its fields are given linhas_ one by one below, because
    // the note's data come from the item query.
    ppDetailBand1->source = nullptr;
    struct Linha {
        const char *rotulo, *campo;
        double esquerda, topo, largura;
    };
    const Linha cabecalho[] = {
        {"Documento:", "documento", 0, 5, 40},   {"Empresa:", "nome_empresa", 62, 5, 70}, {"Emissão:", "data_emissao", 150, 5, 40},
        {"Cliente:", "cliente", 0, 9, 110},      {"CNPJ:", "cnpj", 130, 9, 60},          {"Fantasia:", "fantasia", 0, 13, 110},
        {"Pedido:", "pedido", 130, 13, 30},      {"Endereço:", "endereco", 0, 17, 110},  {"Categoria:", "categoria", 130, 17, 60},
        {"", "endereco2", 0, 21, 150},           {"", "telefones", 0, 25, 110},          {"Romaneio:", "romaneio", 112, 25, 20},
        {"Placa:", "placa", 150, 25, 22},        {"Agente:", "agente", 0, 29, 90},
        {"Ordem Embarque/Entrega:", "ordem_embarque", 112, 29, 20},
        {"Motorista:", "motorista", 0, 33, 90},  {"Região:", "regiao", 112, 33, 60},
    };
    for (const Linha &l : cabecalho) {
        // The label's width follows its length in characters, not in UTF-8 bytes: 0 for an empty
        // caption, 34 mm above 12 characters, otherwise 18. "Ordem Embarque/Entrega:" has 23, so
        // its field starts at 112 + 34 = 146, while the field of "Cliente:" starts at 18. The
        // table's largura is the width of the field alone.
        const double largura = QString::fromUtf8(l.rotulo).isEmpty() ? 0 : QString::fromUtf8(l.rotulo).size() > 12 ? 34 : 18;
        if (largura > 0)
            rotulo(ppDetailBand1, QString::fromUtf8(l.rotulo), l.esquerda, l.topo, largura, true);
        campo(ppDetailBand1, l.campo, l.esquerda + largura, l.topo, l.largura)->source = linhas_.get();
    }
    const QList<QPair<QString, double>> colunas = {{QStringLiteral("Produto"), 0},  {QStringLiteral("Descrição"), 18},
                                                   {QStringLiteral("Qtde"), 88},     {QStringLiteral("Peso"), 104},
                                                   {QStringLiteral("Und."), 122},    {QStringLiteral("Unitário"), 132},
                                                   {QStringLiteral("ICMS ST"), 150}, {QStringLiteral("Total"), 168}};
    for (const auto &[texto, esquerda] : colunas)
        rotulo(ppDetailBand1, texto, esquerda, 37, 18, true);
    ppDetailBand1->beforePrint = [this](ReportBand &, bool &) { ppDetailBand1BeforePrint(); };

    // The item lines.
    ppDetailBand2 = addBand(ReportBandType::SubDetail, AlturaLinha, QStringLiteral("ppDetailBand2"));
    // These are the rows the header's hook has just selected for this page, not all items of the
    // note.
    ppDetailBand2->source = linhas_.get();
    campo(ppDetailBand2, "codigo_produto", 0, 0, 17);
    campo(ppDetailBand2, "descricao", 18, 0, 70);
    campo(ppDetailBand2, "quantidade", 88, 0, 15, QStringLiteral("#,0.###"));
    campo(ppDetailBand2, "peso", 104, 0, 17, QStringLiteral("#,0.000"));
    campo(ppDetailBand2, "unidade", 122, 0, 9);
    campo(ppDetailBand2, "valor_unitario", 132, 0, 17, QStringLiteral("#,0.00"));
    campo(ppDetailBand2, "valor_icms_st", 150, 0, 17, QStringLiteral("#,0.00"));
    campo(ppDetailBand2, "valor_total", 168, 0, 22, QStringLiteral("#,0.00"));

    // The filler: the totals on the note's last page, dots on the others.
    ppDetailBand3 = addBand(ReportBandType::SubDetail, AlturaEnchimento, QStringLiteral("ppDetailBand3"));
    // The dots and the totals share this band, and the header's hook enables one or the other. The
    // hook also replaces the height given above for each receipt.
    ppDetailBand3->source = totais_.get();
    ppLabelPontilhado = rotulo(ppDetailBand3, QStringLiteral("..............."), 18, 0, 60);
    ppLabelItens = rotulo(ppDetailBand3, QStringLiteral("Itens"), 0, 0, 12, true);
    ppDBTotalItens = campo(ppDetailBand3, "itens", 12, 0, 10);
    ppDBTotalVolumes = campo(ppDetailBand3, "volumes", 88, 0, 15, QStringLiteral("#,0.###"));
    ppDBTotalPeso = campo(ppDetailBand3, "peso", 104, 0, 17, QStringLiteral("#,0.000"));
    ppDBTotalValor = campo(ppDetailBand3, "total", 168, 0, 22, QStringLiteral("#,0.00"));

    // The summary and the signatures.
    ppDetailBand4 = addBand(ReportBandType::SubDetail, 17, QStringLiteral("ppDetailBand4"));
    // The labels created without text here get their captions from the header's hook, since they
    // combine several rows or need a fallback when there are none.
    ppDetailBand4->source = totais_.get();
    rotulo(ppDetailBand4, QStringLiteral("Espécie de Cobrança:"), 0, 0, 30, true);
    ppLabelEspecieCobranca = rotulo(ppDetailBand4, QString(), 30, 0, 68);
    rotulo(ppDetailBand4, QStringLiteral("Condição Pagto:"), 100, 0, 25, true);
    ppLabelCondicaoPagamento = rotulo(ppDetailBand4, QString(), 125, 0, 65);
    rotulo(ppDetailBand4, QStringLiteral("Títulos:"), 0, 5, 18, true);
    ppLabelTitulos = rotulo(ppDetailBand4, QString(), 18, 5, 172);
    rotulo(ppDetailBand4, QStringLiteral("Transportadora/Entregador"), 0, 12, 60);
    rotulo(ppDetailBand4, QStringLiteral("Cliente"), 70, 12, 60);
    rotulo(ppDetailBand4, QStringLiteral("Data"), 140, 12, 40);

    // The receipt's stub.
    ppFooterBand1 = addBand(ReportBandType::SubDetail, 10, QStringLiteral("ppFooterBand1"));
    // Despite its name this is a SubDetail band, so the stub follows its receipt instead of
    // standing at the foot of the page.
    ppFooterBand1->source = totais_.get();
    rotulo(ppFooterBand1, QStringLiteral("RECIBO"), 0, 0, 20, true);
    campo(ppFooterBand1, "dados_recibo", 0, 5, 190);
    ppFooterBand1->printWhen = [this] { return ppFooterBand1PrintWhen(); };

    // With a height of 0 the band takes no room; it is there for its hook.
    ppSummaryBand1 = addBand(ReportBandType::Summary, 0, QStringLiteral("ppSummaryBand1"));
    ppSummaryBand1->beforePrint = [this](ReportBand &, bool &) { ppSummaryBand1BeforePrint(); };
}

// Defined here because the header only forward-declares Query, and unique_ptr needs the complete
// type to delete it.
TRelatorioComprovante::~TRelatorioComprovante() = default;

// Prepares the whole receipt, not just its header: every query and caption the lower bands use is
// set here from the current row of Q_ComprovanteQuebra. It has to run before any of those bands is
// measured or printed.
void TRelatorioComprovante::ppDetailBand1BeforePrint()
{
    const Variant id = Q_ComprovanteQuebra->FieldByName(QStringLiteral("id_nota_fiscal")).Value();
    reabre(*Q_Comprovante, {{QStringLiteral("id_nota_fiscal"), id},
                            {QStringLiteral("inicio"), Q_ComprovanteQuebra->FieldByName(QStringLiteral("inicio_selecao")).Value()},
                            {QStringLiteral("fim"), Q_ComprovanteQuebra->FieldByName(QStringLiteral("fim_selecao")).Value()}});
    // A page without items reports no order. The call is made for each page and copy, so a note of
    // several pages reports its order repeatedly and the receiver must cope with duplicates.
    if (!Q_Comprovante->IsEmpty() && pedidoImpresso_)
        pedidoImpresso_(Q_Comprovante->FieldByName(QStringLiteral("pedido")).Value());
    reabre(*Q_ComprovanteTitulos, {{QStringLiteral("id_nota_fiscal"), id}});
    QStringList titulos;
    // Each instalment becomes "numero - data_vencimento - valor". Without instalments the joined
    // text is empty, which also clears the caption left by the previous receipt.
    for (Q_ComprovanteTitulos->First(); !Q_ComprovanteTitulos->Eof(); Q_ComprovanteTitulos->Next())
        titulos << Q_ComprovanteTitulos->FieldByName(QStringLiteral("numero")).AsString() + QStringLiteral(" - ")
                       + Q_ComprovanteTitulos->FieldByName(QStringLiteral("data_vencimento")).AsString() + QStringLiteral(" - ")
                       + Q_ComprovanteTitulos->FieldByName(QStringLiteral("valor")).AsString();
    ppLabelTitulos->caption = titulos.join(QStringLiteral("   "));
    const bool comLinhas = !Q_Comprovante->IsEmpty();
    // With no item row there is nothing to read these two from, so they are blanked rather than
    // left with the previous note's text.
    ppLabelEspecieCobranca->caption = comLinhas ? Q_Comprovante->FieldByName(QStringLiteral("especie_cobranca")).AsString() : QString();
    ppLabelCondicaoPagamento->caption =
        comLinhas ? Q_Comprovante->FieldByName(QStringLiteral("condicao_pagamento")).AsString() : QString();
    reabre(*Q_ComprovanteTotal, {{QStringLiteral("id_nota_fiscal"), id}});

    const QString pagina = Q_ComprovanteQuebra->FieldByName(QStringLiteral("quebra")).AsString();
    const QString final = Q_ComprovanteQuebra->FieldByName(QStringLiteral("quebra_final")).AsString();
    // Compared as text: page 2 of 3 gets the dots, page 3 of 3 the totals. Both sets are switched
    // each time, as the items keep their state between receipts.
    const bool ultima = pagina == final;
    for (ReportItem *item : std::initializer_list<ReportItem *>{ppLabelItens, ppDBTotalItens, ppDBTotalVolumes, ppDBTotalPeso, ppDBTotalValor})
        item->enabled = ultima;
    ppLabelPontilhado->enabled = !ultima;
    ppLabelVia->caption = Q_ComprovanteQuebra->FieldByName(QStringLiteral("via")).AsString() == QStringLiteral("1")
                              ? QStringLiteral("1a. Via")
                              : QStringLiteral("2a. Via");
    ppLabelPagina->caption = QStringLiteral("Pag. ") + pagina + u'/' + final;

    int impressas = 0;
    for (Q_Comprovante->First(); !Q_Comprovante->Eof(); Q_Comprovante->Next())
        ++impressas;
    // The count above left the query at its end. The header fields and the item band read from the
    // current row, so it has to go back to the first one.
    Q_Comprovante->First();
    // Item lines and filler always add up to 70 mm: 4 lines take 20 and leave 65 - 20 + 5 = 50,
    // and 13 lines take 65 and leave 5, just enough for the totals row. With the header (41), the
    // summary (17) and the stub (10) a receipt is 138 mm, so two need 276 of the 277 mm between
    // the margins of an A4 page.
    ppDetailBand3->height = AlturaEnchimento - impressas * AlturaLinha + AlturaLinha;
}

// Every receipt but the last keeps its stub without further checks. The last one depends on the
// traceability rows, which can only be read once its own header has reported its order.
bool TRelatorioComprovante::ppFooterBand1PrintWhen()
{
    if (Q_ComprovanteQuebra->RecNo() < Q_ComprovanteQuebra->RecordCount())
        return true;
    // The last receipt: its orders are all known now.
    ppSummaryBand1BeforePrint();
    // Asked for the note of the last receipt. A null result counts as no, and only the value 1
    // lets the stub print, provided there are no traceability rows.
    const Variant imprimeRecibo =
        ValorSQL(U_eDocComprovanteSQL::ImprimeReciboPagamento,
                 {{"id_nota_fiscal", Q_ComprovanteQuebra->FieldByName(QStringLiteral("id_nota_fiscal")).Value()}});
    return Q_ComprovanteRastreabilidade->IsEmpty() && !imprimeRecibo.isNull() && imprimeRecibo.toInt() == 1;
}

// Called from the last stub's test and again by the summary band, so it closes the query first to
// read afresh each time. Afterwards the query stays open for whoever prints the traceability
// summary.
void TRelatorioComprovante::ppSummaryBand1BeforePrint()
{
    Q_ComprovanteRastreabilidade->Close();
    Q_ComprovanteRastreabilidade->Open();
}

// Expects an open query that outlives the report, since only a reference is kept. The query may
// have been read before, hence the return to its first row.
TRelatorioRastreabilidade::TRelatorioRastreabilidade(Query &linhas) : linhas_(linhas)
{
    title = QStringLiteral("Comprovante de entrega de mercadorias");
    margins = QMarginsF(10, 10, 10, 10);
    linhas_.First();
    fonte_ = std::make_unique<DataSetRowSource>(linhas_);
    source = fonte_.get();

    // A new group starts when the customer's text changes from one row to the next, so the rows
    // must come sorted by customer; otherwise a customer gets several headers and signature
    // footers.
    ReportGroup &cliente = addGroup([this] { return linhas_.FieldByName(QStringLiteral("cliente")).AsString(); }, 42, 26);
    ReportBand *cabecalho = cliente.header;
    ppImageLogo = cabecalho->add<ReportImage>();
    ppImageLogo->setGeometry(0, 0, 30, 15);
    rotulo(cabecalho, QStringLiteral("Comprovante de entrega de mercadorias"), 35, 2, 120, true)->font.setPointSize(11);
    struct Linha {
        const char *rotulo, *campo;
        double esquerda, topo, largura;
    };
    const Linha dados[] = {
        {"Cliente:", "cliente", 0, 17, 110},   {"CNPJ:", "cnpj", 130, 17, 60},
        {"Endereço:", "endereco", 0, 22, 110}, {"Bairro:", "bairro", 130, 22, 60},
        {"Cidade:", "cidade_cep", 0, 27, 110}, {"Condição Pagto:", "condicao_pagamento", 130, 27, 60},
        {"Pedido:", "pedido", 0, 32, 30},      {"Documento:", "documento", 60, 32, 40}, {"Emissão:", "data_emissao", 130, 32, 40},
    };
    // Here largura covers label and field together, unlike in the receipt's table: "CNPJ:" starts
    // at 130 with 60 mm, so its label takes 22 and its field runs from 152 to 190.
    for (const Linha &l : dados) {
        rotulo(cabecalho, QString::fromUtf8(l.rotulo), l.esquerda, l.topo, 22, true);
        campo(cabecalho, l.campo, l.esquerda + 22, l.topo, l.largura - 22);
    }
    const QList<QPair<QString, double>> colunas = {{QStringLiteral("Espécie"), 0},   {QStringLiteral("Seq. Abate"), 22},
                                                   {QStringLiteral("Data Abate"), 42}, {QStringLiteral("Qtde"), 64},
                                                   {QStringLiteral("Produto"), 80},    {QStringLiteral("Peso"), 132},
                                                   {QStringLiteral("Valor"), 150},     {QStringLiteral("Total"), 170}};
    for (const auto &[texto, esquerda] : colunas)
        rotulo(cabecalho, texto, esquerda, 37, 20, true);
    cabecalho->beforePrint = [this](ReportBand &, bool &) { ppGroupHeaderBand1BeforePrint(); };

    ReportBand *linha = addBand(ReportBandType::Detail, 5, QStringLiteral("ppDetailBand1"));
    campo(linha, "especie", 0, 0, 21);
    campo(linha, "sequencia_abate", 22, 0, 18);
    campo(linha, "data_abate", 42, 0, 21);
    campo(linha, "quantidade", 64, 0, 14, QStringLiteral("#,0.###"));
    campo(linha, "produto", 80, 0, 50);
    campo(linha, "peso", 132, 0, 17, QStringLiteral("#,0.000"));
    campo(linha, "valor_unitario", 150, 0, 19, QStringLiteral("#,0.00"));
    campo(linha, "valor", 170, 0, 20, QStringLiteral("#,0.00"));

    rotulo(cliente.footer, QStringLiteral("Recebi (emos) a Mercadoria em Perfeito Estado"), 0, 4, 120, true);
    rotulo(cliente.footer, QStringLiteral("Assinatura"), 0, 18, 60);
    rotulo(cliente.footer, QStringLiteral("Data"), 120, 18, 40);
}

TRelatorioRastreabilidade::~TRelatorioRastreabilidade() = default;

// tagLogo_ lives as long as this report object, so the headers of later customers share the state
// of the first load, while a new report starts again from 0.
void TRelatorioRastreabilidade::ppGroupHeaderBand1BeforePrint()
{
    U_eDoc::TF_eDoc::carregarLogotipoUmaVez(tagLogo_, ppImageLogo->enabled, ppImageLogo->picture);
}

// Opens its query at once, without parameters, so the rows are fixed when the object is created.
TRelatorioCanhotos::TRelatorioCanhotos() : Q_Canhotos(ConsultaRelatorio(U_eDocComprovanteSQL::Canhotos))
{
    title = QStringLiteral("Relação de Canhotos");
    margins = QMarginsF(10, 10, 10, 10);
    Q_Canhotos->Open();
    // Called directly after Open, as the field whose format it sets is looked up in the opened
    // query.
    Q_CanhotosAfterOpen();
    canhotos_ = std::make_unique<DataSetRowSource>(*Q_Canhotos);
    source = canhotos_.get();

    ReportBand *titulo = addBand(ReportBandType::Title, 10, QStringLiteral("ppTitleBand1"));
    rotulo(titulo, QStringLiteral("Relação de Canhotos"), 0, 0, 100, true)->font.setPointSize(11);
    // Grouped by a change in the romaneio text, which needs rows sorted by it.
    ReportGroup &grupo = addGroup([this] { return Q_Canhotos->FieldByName(QStringLiteral("romaneio")).AsString(); }, 7);
    rotulo(grupo.header, QStringLiteral("Romaneio:"), 0, 1, 20, true);
    campo(grupo.header, "romaneio", 20, 1, 30);

    ppDetailBand1 = addBand(ReportBandType::Detail, 36, QStringLiteral("ppDetailBand1"));
    ppDetailBand1->frame.setAll(true);
    rotulo(ppDetailBand1, QStringLiteral("DATA DE RECEBIMENTO"), 2, 1, 45);
    rotulo(ppDetailBand1, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), 50, 1, 90);
    rotulo(ppDetailBand1, QStringLiteral("NF-e"), 160, 1, 25, true);
    campo(ppDetailBand1, "texto_numero", 160, 6, 30);
    campo(ppDetailBand1, "texto_serie", 160, 11, 30);
    campo(ppDetailBand1, "nome_empresa", 2, 12, 100);
    rotulo(ppDetailBand1, QStringLiteral("CNPJ:"), 2, 17, 12, true);
    campo(ppDetailBand1, "cnpj", 14, 17, 40);
    campo(ppDetailBand1, "cliente", 56, 17, 100);
    rotulo(ppDetailBand1, QStringLiteral("PEDIDO:"), 2, 22, 16, true);
    campo(ppDetailBand1, "pedido", 18, 22, 25);
    rotulo(ppDetailBand1, QStringLiteral("AGENTE:"), 45, 22, 16, true);
    campo(ppDetailBand1, "agente", 61, 22, 60);
    rotulo(ppDetailBand1, QStringLiteral("R$"), 150, 22, 8, true);
    campo(ppDetailBand1, "valor_total", 158, 22, 32, QStringLiteral("#,0.00"));
    ppBarCode = ppDetailBand1->add<ReportBarcode>();
    ppBarCode->setGeometry(2, 27, 110, 8);
    rotulo(ppDetailBand1, QStringLiteral("COBRANÇA:"), 115, 27, 22, true);
    campo(ppDetailBand1, "especie_cobranca", 137, 27, 53);
    campo(ppDetailBand1, "chave_acesso", 115, 31, 75);
    // The bar code has no field of its own to follow, so this hook must renew it for each stub;
    // otherwise every stub would repeat the same bars.
    ppDetailBand1->beforePrint = [this](ReportBand &, bool &) { ppDetailBand1BeforePrint(); };
}

// Needs the complete Query type for its unique_ptr, like the receipt's destructor.
TRelatorioCanhotos::~TRelatorioCanhotos() = default;

void TRelatorioCanhotos::Q_CanhotosAfterOpen()
{
    Q_Canhotos->FieldByName(QStringLiteral("valor_total")).SetDisplayFormat(QStringLiteral("#,0.00"));
}

// Blanks around the key are cut off first, because Code 128 would encode them as characters,
// making the bars longer and the scanned text differ from the key.
void TRelatorioCanhotos::ppDetailBand1BeforePrint()
{
    ppBarCode->elements = Code128(Q_Canhotos->FieldByName(QStringLiteral("chave_acesso")).AsString().trimmed());
}
