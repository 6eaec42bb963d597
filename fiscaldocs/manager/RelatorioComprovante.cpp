#include "fiscaldocs/manager/RelatorioComprovante.h"

#include "fiscaldocs/manager/U_eDocComprovanteSQL.h"
#include "fiscaldocs/manager/ConsultaRelatorio.h"
#include "platform/db/Query.h"
#include "platform/report/Code128.h"

namespace {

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

TRelatorioComprovante::TRelatorioComprovante(int linhas, std::function<void(const Variant &pedido)> pedidoImpresso)
    : Q_ComprovanteQuebra(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteQuebra)), Q_Comprovante(ConsultaRelatorio(U_eDocComprovanteSQL::Comprovante)),
      Q_ComprovanteTitulos(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteTitulos)),
      Q_ComprovanteTotal(ConsultaRelatorio(U_eDocComprovanteSQL::ComprovanteTotal)), pedidoImpresso_(std::move(pedidoImpresso))
{
    title = QStringLiteral("Comprovante de Entrega");
    margins = QMarginsF(10, 10, 10, 10);
    Q_ComprovanteQuebra->ParamByName(QStringLiteral("linhas")).SetAsInteger(linhas);
    Q_ComprovanteQuebra->Open();
    paginas_ = std::make_unique<DataSetRowSource>(*Q_ComprovanteQuebra);
    linhas_ = std::make_unique<DataSetRowSource>(*Q_Comprovante);
    totais_ = std::make_unique<DataSetRowSource>(*Q_ComprovanteTotal);
    source = paginas_.get();

    // The receipt's header: the note, the customer, the copy and the page.
    ppDetailBand1 = addBand(ReportBandType::Detail, 40, QStringLiteral("ppDetailBand1"));
    rotulo(ppDetailBand1, QStringLiteral("Comprovante de Entrega"), 0, 0, 80, true)->font.setPointSize(10);
    ppLabelVia = rotulo(ppDetailBand1, QString(), 120, 0, 30, true);
    ppLabelPagina = rotulo(ppDetailBand1, QString(), 160, 0, 30, true);
    ppLabelPagina->alignment = ReportAlignment::Right;
    ppDetailBand1->source = nullptr;
    struct Linha {
        const char *rotulo, *campo;
        double esquerda, topo, largura;
    };
    const Linha cabecalho[] = {
        {"Documento:", "documento", 0, 6, 40}, {"Empresa:", "nome_empresa", 62, 6, 70}, {"Emissão:", "data_emissao", 150, 6, 40},
        {"Cliente:", "cliente", 0, 11, 110},   {"CNPJ:", "cnpj", 130, 11, 60},          {"Fantasia:", "fantasia", 0, 16, 110},
        {"Pedido:", "pedido", 130, 16, 30},    {"Endereço:", "endereco", 0, 21, 110},  {"Categoria:", "categoria", 130, 21, 60},
        {"", "endereco2", 0, 26, 150},         {"", "telefones", 0, 31, 110},
    };
    for (const Linha &l : cabecalho) {
        const double largura = QString::fromUtf8(l.rotulo).isEmpty() ? 0 : 18;
        if (largura > 0)
            rotulo(ppDetailBand1, QString::fromUtf8(l.rotulo), l.esquerda, l.topo, largura, true);
        campo(ppDetailBand1, l.campo, l.esquerda + largura, l.topo, l.largura)->source = linhas_.get();
    }
    const QList<QPair<QString, double>> colunas = {{QStringLiteral("Produto"), 0},  {QStringLiteral("Descrição"), 18},
                                                   {QStringLiteral("Qtde"), 88},     {QStringLiteral("Peso"), 104},
                                                   {QStringLiteral("Und."), 122},    {QStringLiteral("Unitário"), 132},
                                                   {QStringLiteral("ICMS ST"), 150}, {QStringLiteral("Total"), 168}};
    for (const auto &[texto, esquerda] : colunas)
        rotulo(ppDetailBand1, texto, esquerda, 36, 18, true);
    ppDetailBand1->beforePrint = [this](ReportBand &, bool &) { ppDetailBand1BeforePrint(); };

    // The item lines.
    ppDetailBand2 = addBand(ReportBandType::SubDetail, AlturaLinha, QStringLiteral("ppDetailBand2"));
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
    ppDetailBand3->source = totais_.get();
    ppLabelPontilhado = rotulo(ppDetailBand3, QStringLiteral("..............."), 18, 0, 60);
    ppLabelItens = rotulo(ppDetailBand3, QStringLiteral("Itens"), 0, 0, 12, true);
    ppDBTotalItens = campo(ppDetailBand3, "itens", 12, 0, 10);
    ppDBTotalVolumes = campo(ppDetailBand3, "volumes", 88, 0, 15, QStringLiteral("#,0.###"));
    ppDBTotalPeso = campo(ppDetailBand3, "peso", 104, 0, 17, QStringLiteral("#,0.000"));
    ppDBTotalValor = campo(ppDetailBand3, "total", 168, 0, 22, QStringLiteral("#,0.00"));

    // The summary, the signatures and the receipt's stub.
    ppDetailBand4 = addBand(ReportBandType::SubDetail, 28, QStringLiteral("ppDetailBand4"));
    ppDetailBand4->source = totais_.get();
    rotulo(ppDetailBand4, QStringLiteral("Títulos:"), 0, 0, 18, true);
    ppLabelTitulos = rotulo(ppDetailBand4, QString(), 18, 0, 172);
    rotulo(ppDetailBand4, QStringLiteral("Transportadora/Entregador"), 0, 9, 60);
    rotulo(ppDetailBand4, QStringLiteral("Cliente"), 70, 9, 60);
    rotulo(ppDetailBand4, QStringLiteral("Data"), 140, 9, 40);
    rotulo(ppDetailBand4, QStringLiteral("RECIBO"), 0, 16, 20, true);
    campo(ppDetailBand4, "dados_recibo", 0, 21, 190);
}

TRelatorioComprovante::~TRelatorioComprovante() = default;

void TRelatorioComprovante::ppDetailBand1BeforePrint()
{
    const Variant id = Q_ComprovanteQuebra->FieldByName(QStringLiteral("id_nota_fiscal")).Value();
    reabre(*Q_Comprovante, {{QStringLiteral("id_nota_fiscal"), id},
                            {QStringLiteral("inicio"), Q_ComprovanteQuebra->FieldByName(QStringLiteral("inicio_selecao")).Value()},
                            {QStringLiteral("fim"), Q_ComprovanteQuebra->FieldByName(QStringLiteral("fim_selecao")).Value()}});
    if (!Q_Comprovante->IsEmpty() && pedidoImpresso_)
        pedidoImpresso_(Q_Comprovante->FieldByName(QStringLiteral("pedido")).Value());
    reabre(*Q_ComprovanteTitulos, {{QStringLiteral("id_nota_fiscal"), id}});
    QStringList titulos;
    for (Q_ComprovanteTitulos->First(); !Q_ComprovanteTitulos->Eof(); Q_ComprovanteTitulos->Next())
        titulos << Q_ComprovanteTitulos->FieldByName(QStringLiteral("numero")).AsString() + QStringLiteral(" - ")
                       + Q_ComprovanteTitulos->FieldByName(QStringLiteral("data_vencimento")).AsString() + QStringLiteral(" - ")
                       + Q_ComprovanteTitulos->FieldByName(QStringLiteral("valor")).AsString();
    ppLabelTitulos->caption = titulos.join(QStringLiteral("   "));
    reabre(*Q_ComprovanteTotal, {{QStringLiteral("id_nota_fiscal"), id}});

    const QString pagina = Q_ComprovanteQuebra->FieldByName(QStringLiteral("quebra")).AsString();
    const QString final = Q_ComprovanteQuebra->FieldByName(QStringLiteral("quebra_final")).AsString();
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
    Q_Comprovante->First();
    ppDetailBand3->height = AlturaEnchimento - impressas * AlturaLinha + AlturaLinha;
}

TRelatorioCanhotos::TRelatorioCanhotos() : Q_Canhotos(ConsultaRelatorio(U_eDocComprovanteSQL::Canhotos))
{
    title = QStringLiteral("Relação de Canhotos");
    margins = QMarginsF(10, 10, 10, 10);
    Q_Canhotos->Open();
    Q_CanhotosAfterOpen();
    canhotos_ = std::make_unique<DataSetRowSource>(*Q_Canhotos);
    source = canhotos_.get();

    ReportBand *titulo = addBand(ReportBandType::Title, 10, QStringLiteral("ppTitleBand1"));
    rotulo(titulo, QStringLiteral("Relação de Canhotos"), 0, 0, 100, true)->font.setPointSize(11);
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
    rotulo(ppDetailBand1, QStringLiteral("R$"), 110, 22, 8, true);
    campo(ppDetailBand1, "valor_total", 118, 22, 30, QStringLiteral("#,0.00"));
    ppBarCode = ppDetailBand1->add<ReportBarcode>();
    ppBarCode->setGeometry(2, 27, 110, 8);
    campo(ppDetailBand1, "chave_acesso", 115, 30, 75);
    ppDetailBand1->beforePrint = [this](ReportBand &, bool &) { ppDetailBand1BeforePrint(); };
}

TRelatorioCanhotos::~TRelatorioCanhotos() = default;

void TRelatorioCanhotos::Q_CanhotosAfterOpen()
{
    Q_Canhotos->FieldByName(QStringLiteral("valor_total")).SetDisplayFormat(QStringLiteral("#,0.00"));
}

void TRelatorioCanhotos::ppDetailBand1BeforePrint()
{
    ppBarCode->elements = Code128(Q_Canhotos->FieldByName(QStringLiteral("chave_acesso")).AsString().trimmed());
}
