/*
 * Builds a payment-slip report in code and fills it for one title. The constructor runs Montar,
 * which creates four bands and, from the tables below, the labels, memos, lines and barcode in
 * them; named controls go into controles_. PreencherBoleto then takes a title, works out the
 * shared texts once and writes them region by region, finding each control by its base name plus
 * the region's suffix. Building and filling are thus tied by those names, and a name that was not
 * built raises an exception. CriarLayoutBoleto chooses the layout class from the bank code.
 */
#include "boleto/engine/layouts/bolBoleto5.h"

#include "platform/types/Exception.h"
#include "platform/types/Format.h"

namespace
{

// Rows of the grid of R2, R3 and R4, by the top of their captions.
enum Linha {
    // The order carries meaning: these values index the TopoR2, TopoR3 and TopoR4 tables, and
    // MontarRegiao shifts the receipt's rows from Documento onwards by comparing with >=. A new
    // row needs an entry at the same position in all three tables and has to stand on the right
    // side of Documento.
    LocalPagamento,
    Vencimento,
    Beneficiario,
    Agencia,
    Documento,
    UsoBanco,
    Instrucoes,
    Desconto,
    OutrasDeducoes,
    MoraMulta,
    OutrosAcrescimos,
    ValorCobrado,
    CpfCnpj,
    Pagador,
    CodigoBaixa,
    SacadorAvalista,
    Autenticacao,
    // Not a row: it sizes the three tables. An entry left out of a table would become 0 without a
    // compile error, so the row would land at the top of the band.
    NumLinhas
};

// Tops are in pixels from the band's top and are turned into millimetres when a control is placed.
// Rows of the right-hand column may sit a little higher than their left neighbour: here Agencia is
// at 61 and Beneficiario at 63.
constexpr int TopoR2[NumLinhas] = {37,  36,  63,  61,  84,  109, 132, 133, 157,
                                   181, 206, 229, 253, 258, 283, 298, 311};
// A negative top means that the region lacks the row. The registration record has no
// SacadorAvalista row, so MontarRegiao builds no controls for it and PreencherRegiao must not
// write to them.
constexpr int TopoR3[NumLinhas] = {33,  33,  61,  59,  81,  105, 129, 129, 155,
                                   177, 202, 225, 249, 254, 278, -1,  307};
constexpr int TopoR4[NumLinhas] = {37,  37,  65,  61,  85,  109, 134, 133, 159,
                                   181, 206, 229, 253, 258, 282, 298, 311};

// MontarRegiao turns each style into a font size, weight and alignment. A new style needs a case
// in its switch, or the value's control would not be created.
enum class Estilo {
    Valor,    // 8 pt, left
    Direita,  // 8 pt, right (the right-hand column)
    Destaque, // 9 pt bold, right: due date and document value
    Memo,     // 7 pt instruction lines
    Avalista  // 6 pt bold
};

// One box of the grid: a caption and its value below it. Caption names that
// are empty get "lbl_" + the value's name; the value's top is the caption's
// plus dy (the compensation part's spacing, which R2 and R3 repeat).
struct Caixa {
    // A null legenda means a value without a caption of its own, as in the second and third lines
    // of the payer's address.
    const char *legenda;
    const char *nomeLegenda;
    int legendaLeft;
    // Row whose top is looked up in the region's table, so one entry serves three regions with
    // different spacing.
    Linha linha;
    const char *valor;
    int valorLeft;
    int dy;
    int largura;
    Estilo estilo;
};

// MontarRegiao walks this table once for each of R2, R3 and R4. Several entries may share a row
// and differ by dy: in R4 Pagador is at 258, so the payer's name goes to 256 (dy -2), the street
// to 270 (dy 12) and the city line to 284 (dy 26). The value names are the ones PreencherRegiao
// writes to, so renaming one means changing both places.
constexpr Caixa Grade[] = {
    {"Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)",
     "lblLocalPagamento", 2, LocalPagamento, "txtLocalPagamento", 8, 10, 502, Estilo::Valor},
    {"Vencimento", nullptr, 516, Vencimento, "txtDataVencimento", 510, 9, 179, Estilo::Destaque},
    {"Beneficiário", "lblNomeCedente", 2, Beneficiario, "txtNomeCedente", 48, -2, 457, Estilo::Valor},
    {"Agência/Código Beneficiário", nullptr, 516, Agencia, "txtAgenciaCodigoCedente", 510, 11, 179,
     Estilo::Direita},
    {"Data do Documento", nullptr, 2, Documento, "txtDataDocumento", 8, 11, 118, Estilo::Valor},
    {"Número do Documento", nullptr, 132, Documento, "txtNumeroDocumento", 128, 11, 100, Estilo::Valor},
    {"Espécie Doc.", nullptr, 234, Documento, "txtEspecieDocumento", 230, 11, 78, Estilo::Valor},
    {"Aceite", nullptr, 314, Documento, "txtAceite", 310, 11, 68, Estilo::Valor},
    {"Data do Processamento", nullptr, 386, Documento, "txtDataProcessamento", 381, 11, 125, Estilo::Valor},
    {"Nosso Número", nullptr, 516, Documento, "txtNossoNumero", 510, 11, 179, Estilo::Direita},
    {"Uso do Banco", nullptr, 2, UsoBanco, "txtUsoBanco", 2, 11, 95, Estilo::Valor},
    {"CIP", nullptr, 99, UsoBanco, "txtCIP", 99, 11, 28, Estilo::Valor},
    {"Carteira", nullptr, 132, UsoBanco, "txtCarteira", 128, 11, 50, Estilo::Valor},
    {"Espécie", nullptr, 184, UsoBanco, "txtEspecieMoeda", 179, 11, 50, Estilo::Valor},
    {"Quantidade", nullptr, 234, UsoBanco, "txtQuantidadeMoeda", 230, 11, 148, Estilo::Valor},
    {"Valor", nullptr, 386, UsoBanco, "txtValorMoeda", 381, 11, 125, Estilo::Valor},
    {"(=) Valor do Documento", nullptr, 516, UsoBanco, "txtValorDocumento", 510, 10, 179, Estilo::Destaque},
    {"Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)",
     "lblInstrucoes", 2, Instrucoes, "txtInstrucoes", 8, 11, 502, Estilo::Memo},
    {"(-) Desconto/Abatimento", nullptr, 516, Desconto, "txtValorDescontoAbatimento", 510, 11, 179,
     Estilo::Direita},
    {"(-) Outras Deduções", "lblOutrasDeducoes", 516, OutrasDeducoes, "txtValorDescontoAbatimentoB", 510, 9,
     179, Estilo::Direita},
    {"(+) Mora/Multa", nullptr, 516, MoraMulta, "txtValorMoraMulta", 510, 10, 179, Estilo::Direita},
    {"(+) Outros Acréscimos", "lblOutrosAcrescimos", 516, OutrosAcrescimos, "txtValorMoraMultaB", 510, 10,
     179, Estilo::Direita},
    {"(=) Valor Cobrado", nullptr, 516, ValorCobrado, "txtValorCobrado", 510, 11, 179, Estilo::Direita},
    {"CPF/CNPJ do Pagador", nullptr, 516, CpfCnpj, "txtSacadoCPFCGC", 528, 11, 181, Estilo::Valor},
    {"Pagador", nullptr, 1, Pagador, "txtSacadoNome", 32, -2, 475, Estilo::Valor},
    {nullptr, nullptr, 0, Pagador, "txtSacadoRuaNumeroComplemento", 32, 12, 475, Estilo::Valor},
    {nullptr, nullptr, 0, Pagador, "txtSacadoCEPBairroCidadeEstado", 32, 26, 475, Estilo::Valor},
    {"Código de Baixa", nullptr, 516, CodigoBaixa, "txtCodigoBaixa", 528, 12, 181, Estilo::Valor},
    {"Sacador / Avalista ", "lblSacadoAvalista", 2, SacadorAvalista, "txtSacadoAvalistaNome", 70, 0, 305,
     Estilo::Avalista},
    {nullptr, nullptr, 0, SacadorAvalista, "txtSacadoAvalistaCPFCGC", 381, 0, 125, Estilo::Avalista},
};

// Delivery receipt R1: captions and values at their own places.
struct CaixaEntrega {
    // Unlike Caixa, this has absolute tops for caption and value, because only one region uses it
    // and no row table is involved.
    const char *legenda;
    const char *nomeLegenda;
    int legendaLeft, legendaTop;
    // Null for a box that is filled in by hand, such as the signature; the position, width and
    // point size after it are then ignored.
    const char *valor;
    int valorLeft, valorTop, largura;
    double pontos;
};

constexpr CaixaEntrega GradeEntrega[] = {
    {"Beneficiário", nullptr, 3, 39, "txtNomeCedenteEntrega", 3, 49, 294, 7},
    {"Agência/Código Beneficiário", nullptr, 304, 39, "txtAgenciaCodigoCedenteEntrega", 304, 49, 135, 8},
    {"Pagador", nullptr, 3, 63, "txtSacadoNomeEntrega", 3, 71, 294, 8},
    {"Nosso Número", nullptr, 304, 63, "txtNossoNumeroEntrega", 304, 73, 135, 8},
    {"Vencimento", nullptr, 3, 87, "txtDataVencimentoEntrega", 3, 98, 80, 8},
    {"N. do Documento", nullptr, 87, 87, "txtNumeroDocumentoEntrega", 87, 98, 115, 8},
    {"Espécie Moeda", nullptr, 206, 87, "txtEspecieMoedaEntrega", 206, 98, 94, 8},
    {"Valor do Documento", nullptr, 304, 87, "txtValorDocumentoEntrega", 304, 98, 135, 8},
    {"Recebi(emos) o bloqueto", nullptr, 3, 112, nullptr, 0, 0, 0, 0},
    {"Data", nullptr, 145, 112, nullptr, 0, 0, 0, 0},
    {"Assinatura", nullptr, 234, 112, nullptr, 0, 0, 0, 0},
    {"Data", nullptr, 442, 112, nullptr, 0, 0, 0, 0},
    {"Entregador", nullptr, 532, 112, nullptr, 0, 0, 0, 0},
    {"Local de Pagamento", "lblLocalPagamentoEntrega", 3, 137, "txtLocalPagamentoEntrega", 3, 148, 610, 7},
    {"Data Processamento", nullptr, 619, 136, "txtDataProcessamentoEntrega", 619, 148, 95, 8},
};

// The first index is the column on paper and the second the line within it, so each inner list
// reads downwards.
constexpr const char *MotivosNaoEntrega[3][3] = {
    {"(  ) Mudou-se", "(  ) Recusado", "(  ) Desconhecido"},
    {"(  ) Ausente", "(  ) Não Procurado", "(  ) Endereço insuficiente"},
    {"(  ) Não existe n. indicado", "(  ) Falecido", "(  ) Outros(anotar no verso)"},
};

// Regions other than Recibo and Registro fall through to the R4 table. The delivery receipt has
// its own coordinates in GradeEntrega and does not come through here.
const int *Topos(TbolRegiao r)
{
    return r == TbolRegiao::Recibo ? TopoR2 : r == TbolRegiao::Registro ? TopoR3 : TopoR4;
}

// The tables hold narrow literals with accents, which are decoded as UTF-8; the source therefore
// has to be compiled with UTF-8 as its narrow character set.
QString S(const char *texto)
{
    return QString::fromUtf8(texto);
}

QString Data(const DateTime &d)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), d);
}
QString Valor(const Currency &v)
{
    return FormatCurr(QStringLiteral("#,##0.00"), v);
}
QString ValorReais(const Currency &v)
{
    return FormatCurr(QStringLiteral("R$ #,##0.00"), v);
}
// Zero and negative amounts give an empty text, so the box stays blank instead of showing 0,00.
QString ValorPositivo(const Currency &v)
{
    return v > Currency() ? Valor(v) : QString();
}

// Punctuation for a payer's tax number: eleven digits grouped 3-3-3-2 for CPF, fourteen grouped
// 2-3-3-4-2 for CNPJ. PreencherRegiao picks between them by TipoInscricao.
const QString MascaraCPF = QStringLiteral("!000\\.000\\.000\\-00;0; ");
const QString MascaraCNPJ = QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ");

} // namespace

// ---------------------------------------------------------------------------
// Logo box

void TbolLogoBanco::render(const ReportPrintContext &context, const QRectF &rect,
                           std::vector<ReportPreparedElement> &out) const
{
    // A picture takes precedence over the typed bank name; the name is drawn only when no picture
    // is loaded.
    if (!picture.isNull()) {
        ReportImage::render(context, rect, out);
        return;
    }
    if (nomeEmTipo.isEmpty())
        return;
    // A temporary label does the drawing, so the wrapped name follows the same layout rules as
    // other labels and nothing is added to the band.
    ReportLabel nome;
    nome.caption = nomeEmTipo;
    nome.font = font;
    nome.alignment = ReportAlignment::Center;
    nome.wordWrap = true;
    // The width has to be set before the lines are counted below, since the number of wrapped
    // lines depends on it.
    nome.setGeometry(left, top, width, height);
    // Vertically centred in the box.
    const double altura = nome.layoutLines(nomeEmTipo).size() * nome.lineHeight();
    // Half of the free height goes above the text: two lines of 4 mm in a 10 mm box leave a margin
    // of 1 mm. A text taller than the box would give a negative margin, so it is held at 0 and
    // starts at the top edge.
    const double margem = std::max(0.0, (rect.height() - altura) / 2);
    nome.render(context, rect.adjusted(0, margem, 0, 0), out);
}

// ---------------------------------------------------------------------------
// Template

TBoleto::TBoleto() : TBoleto(TbolDesenhoBoleto{}) {}

// The design is stored before Montar runs because Montar reads its heights, offsets and switches.
// In a derived class this happens before the derived part exists, so a virtual call made from
// Montar reaches the version of TBoleto, not the override.
TBoleto::TBoleto(const TbolDesenhoBoleto &desenho) : desenho_(desenho)
{
    Montar();
}

TBoleto::~TBoleto() = default;

// Endings that keep control names apart between regions: the same value is txtCarteira in the
// receipt, txtCarteira2 in the registration record and txtCarteira3 in the compensation part.
// Recibo has the empty ending, so a bare name means the receipt's control. The return after the
// switch only serves values outside the enumeration.
QString TBoleto::Sufixo(TbolRegiao r)
{
    switch (r) {
    case TbolRegiao::Entrega:
        return QStringLiteral("Entrega");
    case TbolRegiao::Recibo:
        return {};
    case TbolRegiao::Registro:
        return QStringLiteral("2");
    case TbolRegiao::Compensacao:
        return QStringLiteral("3");
    }
    return {};
}

// The band pointers are set at the start of Montar, so this is of use only after that point.
ReportBand *TBoleto::Banda(TbolRegiao r) const
{
    switch (r) {
    case TbolRegiao::Entrega:
        return QRBandComprovanteEntrega;
    case TbolRegiao::Recibo:
        return QRSubDetail1;
    case TbolRegiao::Registro:
        return QRFichaRegistro;
    case TbolRegiao::Compensacao:
        return bandDetalhe;
    }
    return nullptr;
}

// Stores the item under the name it has at this moment. The name must be set before the call, and
// renaming the item later does not move its entry. Nameless items, such as fixed captions, are
// skipped and cannot be looked up; a second item with the same name replaces the first in the
// lookup.
void TBoleto::Registrar(ReportItem *item)
{
    if (!item->name.isEmpty())
        controles_.insert(item->name, item);
}

// Fails loudly on an unknown name rather than returning null, so callers use the result unchecked.
// A name can be missing because a switch in desenho_ kept its control from being built.
ReportItem *TBoleto::Controle(const QString &nome) const
{
    ReportItem *item = controles_.value(nome);
    if (!item)
        throw Exception(QStringLiteral("O layout de boleto não tem o controle %1.").arg(nome));
    return item;
}

// The cast separates a control of another kind from a missing one: asking for the instructions
// memo here raises the second message, not the one from Controle.
ReportLabel *TBoleto::Rotulo(const QString &nome) const
{
    auto *rotulo = dynamic_cast<ReportLabel *>(Controle(nome));
    if (!rotulo)
        throw Exception(QStringLiteral("O controle %1 do layout de boleto não é um texto.").arg(nome));
    return rotulo;
}

ReportMemo *TBoleto::Memo(const QString &nome) const
{
    auto *memo = dynamic_cast<ReportMemo *>(Controle(nome));
    if (!memo)
        throw Exception(QStringLiteral("O controle %1 do layout de boleto não é um memo.").arg(nome));
    return memo;
}

// Reads the payer's receipt, whose memo has the name without an ending. PreencherBoleto hands the
// same list to the other regions it fills.
QStringList TBoleto::LinhasInstrucoes() const
{
    return Memo(QStringLiteral("txtInstrucoes"))->lines;
}

void TBoleto::DefinirTexto(const QString &nome, const QString &texto)
{
    Rotulo(nome)->caption = texto;
}

// Position and width come in pixels, the font size in points. An empty nome makes a fixed text
// that Registrar leaves out of the lookup.
ReportLabel *TBoleto::NovoRotulo(ReportBand *band, const QString &nome, const QString &texto, double left,
                                 double top, double width, double pontos, bool negrito,
                                 ReportAlignment alinhamento)
{
    auto *rotulo = band->add<ReportLabel>();
    rotulo->name = nome;
    rotulo->caption = texto;
    rotulo->font = reportFont(QStringLiteral("Arial"), pontos, negrito);
    rotulo->alignment = alinhamento;
    // The height is not a parameter but follows from the font: 6 pt gives 9.6 pixels and 8 pt
    // gives 12.8.
    rotulo->setGeometry(pxToMm(left), pxToMm(top), pxToMm(width), pxToMm(pontos * 1.6));
    Registrar(rotulo);
    return rotulo;
}

// Each region has its own box, in pixels of its band. The logo is registered like a label, so its
// name must differ from those already in use.
TbolLogoBanco *TBoleto::NovoLogo(TbolRegiao r, const QString &nome)
{
    // Over the head's bank-name place, down to the payment-place row.
    const QRectF caixa = r == TbolRegiao::Entrega    ? QRectF(3, 6, 137, 28)
                         : r == TbolRegiao::Recibo   ? QRectF(5, 5, 128, 28)
                         : r == TbolRegiao::Registro ? QRectF(0, 1, 136, 28)
                                                     : QRectF(-1, 6, 136, 28);
    auto *logo = Banda(r)->add<TbolLogoBanco>();
    logo->name = nome;
    // The same sizes as the bank-name labels, 9 pt in the delivery receipt and 10 pt elsewhere, so
    // a name drawn in the logo box matches them.
    logo->font = reportFont(QStringLiteral("Arial"), r == TbolRegiao::Entrega ? 9 : 10, true);
    logo->stretch = true;
    logo->keepAspect = true;
    logo->center = true;
    logo->setGeometry(pxToMm(caixa.left()), pxToMm(caixa.top()), pxToMm(caixa.width()),
                      pxToMm(caixa.height()));
    Registrar(logo);
    return logo;
}

// Draws only horizontal or vertical lines, from left to right or from top to bottom. Lines are not
// registered, as nothing fills them later.
void TBoleto::NovaLinha(ReportBand *band, double x1, double y1, double x2, double y2)
{
    auto *linha = band->add<ReportShape>();
    // Exact comparison of doubles works because callers pass the same expression for both ends.
    // When the two differ the line is vertical and x2 is ignored.
    const bool horizontal = y1 == y2;
    linha->kind = horizontal ? ReportShape::Kind::HorizontalLine : ReportShape::Kind::VerticalLine;
    // Pen width in millimetres. The shapes below are 0.2 mm thick and moved back by 0.1 mm, which
    // centres the line on the given coordinate.
    linha->penWidth = 0.2;
    if (horizontal)
        linha->setGeometry(pxToMm(x1), pxToMm(y1) - 0.1, pxToMm(x2 - x1), 0.2);
    else
        linha->setGeometry(pxToMm(x1) - 0.1, pxToMm(y1), 0.2, pxToMm(y2 - y1));
}

// Called once, from the constructor. The bands must exist before the Montar steps at the end,
// which fetch them through Banda or the member pointers and add controls to them.
void TBoleto::Montar()
{
    // A4 portrait; margins top 5 mm, left and right 10 mm, none at the bottom.
    pageSize = QPageSize(QPageSize::A4);
    orientation = QPageLayout::Portrait;
    margins = QMarginsF(10, 5, 10, 0);
    font = reportFont(QStringLiteral("Arial"), 8);
    printIfEmpty = true;

    // The band types give the printing order: delivery receipt as title, payer's receipt as detail
    // with the registration record as its child, and compensation part as summary.
    QRBandComprovanteEntrega =
        addBand(ReportBandType::Title, pxToMm(187), QStringLiteral("QRBandComprovanteEntrega"));
    QRSubDetail1 = addBand(ReportBandType::Detail, pxToMm(desenho_.alturaR2), QStringLiteral("QRSubDetail1"));
    // Made as a child of the receipt's band rather than with addBand, so its name and height are
    // set by hand.
    QRFichaRegistro = QRSubDetail1->child();
    QRFichaRegistro->name = QStringLiteral("QRFichaRegistro");
    QRFichaRegistro->height = pxToMm(desenho_.alturaR3);
    bandDetalhe = addBand(ReportBandType::Summary, pxToMm(desenho_.alturaR4), QStringLiteral("bandDetalhe"));
    // The title's defaults leave out the delivery receipt and the registration record.
    QRBandComprovanteEntrega->enabled = false;
    // Only a starting state: PreencherBoleto sets both flags again from each title.
    QRFichaRegistro->enabled = false;

    MontarEntrega();
    MontarRegiao(TbolRegiao::Recibo);
    MontarRegiao(TbolRegiao::Registro);
    MontarRegiao(TbolRegiao::Compensacao);
    if (desenho_.logosGerais)
        MontarLogosGerais();
}

// The delivery receipt shares no rows with the other regions, so it is built from GradeEntrega and
// fixed coordinates; its control names end in Entrega, as Sufixo gives them.
void TBoleto::MontarEntrega()
{
    ReportBand *b = QRBandComprovanteEntrega;
    if (desenho_.rotulosNomeBanco)
        NovoRotulo(b, QStringLiteral("txtNomeBancoEntrega"), {}, 3, 15, 137, 9, true,
                   ReportAlignment::Center);
    auto *codigo = NovoRotulo(b, QStringLiteral("txtCodigoBancoEntrega"), {}, 141, 7, 84, 16, true,
                              ReportAlignment::Center);
    // The bank code stands between two vertical strokes made from the label's own side frames, not
    // from separate lines.
    codigo->frame.left = codigo->frame.right = true;
    NovoRotulo(b, QStringLiteral("lblComprovanteEntrega"), QStringLiteral("Comprovante de Entrega"), 226, 15,
               481, 11, false, ReportAlignment::Right);
    // Captions without a name become fixed texts. The one that has a name, the payment place, also
    // gets the wide 613-pixel box, since its row runs almost the full width.
    for (const CaixaEntrega &c : GradeEntrega) {
        NovoRotulo(b, c.nomeLegenda ? S(c.nomeLegenda) : QString(), S(c.legenda), c.legendaLeft, c.legendaTop,
                   c.nomeLegenda ? 613 : 100, 6);
        if (c.valor)
            NovoRotulo(b, S(c.valor), {}, c.valorLeft, c.valorTop, c.largura, c.pontos);
    }
    NovoRotulo(b, {}, QStringLiteral("Motivos de não entrega(para uso da empresa entregadora)"), 443, 39, 270,
               6, false, ReportAlignment::Center);
    const int colunas[3] = {445, 521, 616};
    const int linhas[3] = {63, 78, 93};
    // The outer loop goes over columns, matching the table's first index: the entry at [1][2]
    // lands at left 521, top 93.
    for (int c = 0; c < 3; ++c)
        for (int l = 0; l < 3; ++l)
            NovoRotulo(b, {}, S(MotivosNaoEntrega[c][l]), colunas[c], linhas[l], 95, 6);

    // Box grid and the cut line.
    for (int y : {36, 61, 85, 110, 134})
        NovaLinha(b, 0, y, y == 134 ? 718 : 440, y);
    // Together with the line at 134 and the vertical at 440, this closes the box to the right that
    // holds the reasons for non-delivery.
    NovaLinha(b, 440, 36, 718, 36);
    NovaLinha(b, 300, 36, 300, 110);
    NovaLinha(b, 440, 36, 440, 134);
    NovaLinha(b, 84, 85, 84, 110);
    NovaLinha(b, 203, 85, 203, 110);
    NovaLinha(b, 615, 134, 615, 165);
    NovaLinha(b, 0, 165, 718, 165);
    NovaLinha(b, 0, 173, 718, 173);
}

// Builds R2, R3 or R4 from the shared Grade table. What differs between them is the table of tops,
// the name ending, the head and a few extra texts. It must not be called for Entrega, for which
// Topos and the head would apply the compensation part's values.
void TBoleto::MontarRegiao(TbolRegiao r)
{
    ReportBand *b = Banda(r);
    const QString suf = Sufixo(r);
    const int *topos = Topos(r);
    // Only the payer's receipt can be stretched by the design; the other two regions always use an
    // offset of 0.
    const double desloc = r == TbolRegiao::Recibo ? desenho_.deslocamentoR2 : 0;
    // Rows before Documento keep their place and the rest move down together, which leaves room
    // under the beneficiary. With an offset of 10, the receipt's Documento row goes from 84 to 94
    // while Agencia stays at 61. Use this rather than topos directly for anything tied to a lower
    // row.
    auto topo = [&](Linha l) { return topos[l] + (l >= Documento ? desloc : 0); };

    // Head: bank name, bank code, and the region's own title or digitable line.
    const QRectF nome = r == TbolRegiao::Recibo     ? QRectF(5, 8, 128, 0)
                        : r == TbolRegiao::Registro ? QRectF(0, 1, 136, 0)
                                                    : QRectF(-1, 6, 136, 0);
    const double topoCodigo = r == TbolRegiao::Recibo ? 5 : r == TbolRegiao::Registro ? 1 : 6;
    // The rectangle's height of 0 does no harm, because NovoRotulo derives the height from the
    // font. With this switch off there is no bank-name label, and looking it up would throw.
    if (desenho_.rotulosNomeBanco)
        NovoRotulo(b, QStringLiteral("txtNomeBanco") + suf, {}, nome.left(), nome.top(), nome.width(), 10,
                   true, ReportAlignment::Center);
    auto *codigo = NovoRotulo(b, QStringLiteral("txtCodigoBanco") + suf, {}, 136, topoCodigo, 84, 18, true,
                              ReportAlignment::Center);
    codigo->frame.left = codigo->frame.right = true;
    // Only the compensation part carries the barcode. The digitable line's name is written out
    // here but equals the base name plus this region's ending, so PreencherRegiao can reach it in
    // the usual way.
    if (r == TbolRegiao::Compensacao) {
        NovoRotulo(b, QStringLiteral("txtLinhaDigitavel3"), {}, 225, 16, 481, 12, true,
                   ReportAlignment::Center);
        auto *barras = b->add<ReportBarcode>();
        barras->name = QStringLiteral("imgCodigoBarras3");
        const QRectF &cb = desenho_.codigoBarras;
        barras->setGeometry(pxToMm(cb.left()), pxToMm(cb.top()), pxToMm(cb.width()), pxToMm(cb.height()));
        // NovoRotulo registers labels by itself; a barcode is added directly and needs this call,
        // or filling would not find it.
        Registrar(barras);
    } else if (r == TbolRegiao::Registro) {
        NovoRotulo(b, {}, QStringLiteral("Ficha de Registro"), 224, 13, 482, 12, false,
                   ReportAlignment::Right);
    } else if (desenho_.linhaDigitavelR2) {
        // The two titles and the digitable line are built together, although they overlap, because
        // PreencherLinhaDigitavelRecibo decides for each title which of them are visible. That
        // method looks up all three, so it needs this option switched on.
        NovoRotulo(b, QStringLiteral("lblReciboSacado"), QStringLiteral("Recibo do Pagador"), 225, 12, 481,
                   11, false, ReportAlignment::Right);
        NovoRotulo(b, QStringLiteral("txtLinhaDigitavel"), {}, 224, 17, 482, 11, false,
                   ReportAlignment::Right);
        NovoRotulo(b, QStringLiteral("lblReciboPagador"), QStringLiteral("Recibo do Pagador"), 224, 0, 482,
                   10, false, ReportAlignment::Right);
    }

    // The boxes.
    for (const Caixa &c : Grade) {
        // A negative top marks a row that this region lacks; neither its caption nor its value is
        // created.
        if (topos[c.linha] < 0)
            continue;
        // Without CIP the box disappears with its caption, and the same switch guards the dividing
        // line below and the filling in PreencherRegiao.
        if (!desenho_.cip && QLatin1String(c.valor) == QLatin1String("txtCIP"))
            continue;
        // Caption top including the receipt's offset; the value's top is this plus dy. In R2
        // without an offset, the document value is at 109 + 10 = 119.
        const double y = topo(c.linha);
        if (c.legenda) {
            QString legenda = S(c.legenda);
            // The payer's receipt writes this caption without the accent.
            if (r == TbolRegiao::Recibo && c.linha == Agencia)
                legenda = QStringLiteral("Agência/Código Beneficiario");
            // These two captions are long sentences that run across the left part of the form; the
            // others fit in 190 pixels.
            const bool larga = c.linha == LocalPagamento || c.linha == Instrucoes;
            // A caption without its own name is called after its value: the due date's caption in
            // the registration record is lbl_txtDataVencimento2, while the payment place has
            // lblLocalPagamento2.
            NovoRotulo(b, (c.nomeLegenda ? S(c.nomeLegenda) : QStringLiteral("lbl_") + S(c.valor)) + suf,
                       legenda, c.legendaLeft, y, larga ? 505 : 190, 6);
        }
        // The product spells the registration record's CIP box this way.
        const QString nomeValor =
            r == TbolRegiao::Registro && QLatin1String(c.valor) == QLatin1String("txtCIP")
                ? QStringLiteral("txtCip2")
                : S(c.valor) + suf;
        switch (c.estilo) {
        // The instructions are a list of lines, so they need a memo with a fixed height of 105
        // pixels. It is not made by NovoRotulo and so has to be named and registered here.
        case Estilo::Memo: {
            auto *memo = b->add<ReportMemo>();
            memo->name = nomeValor;
            memo->font = reportFont(QStringLiteral("Arial"), 7);
            memo->setGeometry(pxToMm(c.valorLeft), pxToMm(y + c.dy), pxToMm(c.largura), pxToMm(105));
            Registrar(memo);
            break;
        }
        case Estilo::Destaque:
            NovoRotulo(b, nomeValor, {}, c.valorLeft, y + c.dy, c.largura, 9, true, ReportAlignment::Right);
            break;
        case Estilo::Direita:
            NovoRotulo(b, nomeValor, {}, c.valorLeft, y + c.dy, c.largura, 8, false, ReportAlignment::Right);
            break;
        case Estilo::Avalista:
            NovoRotulo(b, nomeValor, {}, c.valorLeft, y + c.dy, c.largura, 6, true);
            break;
        case Estilo::Valor:
            NovoRotulo(b, nomeValor, {}, c.valorLeft, y + c.dy, c.largura, 8);
            break;
        }
    }
    // The address sits just under the beneficiary, a row that never shifts, so the table is used
    // without the offset. PreencherEnderecoCedente looks this label up and moves it.
    if (desenho_.enderecoCedente)
        NovoRotulo(b, QStringLiteral("txtEnderecoCedente") + suf, {}, 2, topos[Beneficiario] + 11, 505, 5);
    NovoRotulo(b, {},
               r == TbolRegiao::Compensacao ? QStringLiteral("Autenticação mecânica - Ficha de Compensação")
                                            : QStringLiteral("Autenticação mecânica"),
               516, topo(Autenticacao), 200, 6);
    if (r == TbolRegiao::Recibo) {
        // The cheque notes start beside the authentication caption and move down with it when the
        // receipt is stretched.
        const double y = 310 + desloc;
        // The 29 spaces leave a gap on paper where the cheque number can be written.
        NovoRotulo(b, QStringLiteral("lblCheque1"),
                   QStringLiteral("Recebimento através do cheque núm.") + QString(29, u' ') +
                       QStringLiteral("do banco"),
                   2, y, 330, 6);
        NovoRotulo(b, QStringLiteral("lblCheque2"),
                   QStringLiteral("Esta quitação só terá validade após o pagamento do cheque pelo"), 2, y + 9,
                   330, 6);
        NovoRotulo(b, QStringLiteral("lblCheque3"), QStringLiteral("banco pagador."), 2, y + 18, 330, 6);
    }

    // Box grid: rows across, the right-hand column, the columns of the
    // document and bank-use rows, the payer's area, and the cut line.
    const double w = 718;
    // Lines are drawn 2 pixels above the captions of the row they open; the same distance is used
    // for the rows that follow.
    const double cabeca = topo(LocalPagamento) - 2;
    // Full-width lines take their height from the right-hand captions Agencia and Desconto, since
    // the left-hand ones in those rows may sit lower.
    for (double y : {cabeca, topo(Agencia) - 2, topo(Documento) - 2, topo(UsoBanco) - 2, topo(Desconto) - 2})
        NovaLinha(b, 0, y, w, y);
    // These rows exist only in the right-hand column, so their lines start at 510 and do not cut
    // through the instructions.
    for (Linha l : {OutrasDeducoes, MoraMulta, OutrosAcrescimos, ValorCobrado})
        NovaLinha(b, 510, topo(l) - 2, w, topo(l) - 2);
    NovaLinha(b, 0, topo(CpfCnpj) - 2, w, topo(CpfCnpj) - 2);
    NovaLinha(b, 0, topo(Autenticacao) - 2, w, topo(Autenticacao) - 2);
    NovaLinha(b, 510, cabeca, 510, topo(CpfCnpj) - 2);
    // The values are the left edges of the boxes, and the line goes 2 pixels before each: 230
    // gives a divider at 228.
    for (double x : {desenho_.colunaNumero, 230.0, 310.0, 381.0})
        NovaLinha(b, x - 2, topo(Documento) - 2, x - 2, topo(UsoBanco) - 2);
    // The loop below subtracts 2 from every column. Adding 2 here cancels that for the
    // compensation part when the design moves the column away from 128: a column of 140 gives a
    // line at 140 in R4 but at 138 in R2 and R3. With 128 the line is at 126 in all three.
    const double carteira = r == TbolRegiao::Compensacao && desenho_.colunaCarteira != 128
                                ? desenho_.colunaCarteira + 2
                                : desenho_.colunaCarteira;
    for (double x : {carteira, desenho_.colunaEspecie, 230.0, 381.0})
        NovaLinha(b, x - 2, topo(UsoBanco) - 2, x - 2, topo(Desconto) - 2);
    if (desenho_.cip)
        NovaLinha(b, 97, topo(UsoBanco) - 2, 97, topo(Desconto) - 2);
    // The cut line closes the receipt at a place set by the design, because its height varies, and
    // the registration record at a fixed 333. The compensation part gets none.
    if (r == TbolRegiao::Recibo)
        NovaLinha(b, 0, desenho_.corteR2, w, desenho_.corteR2);
    else if (r == TbolRegiao::Registro)
        NovaLinha(b, 0, 333, w, 333);
}

// ---------------------------------------------------------------------------
// Filling

QString TBoleto::TextoNossoNumero(TbolTitulo &t) const
{
    // Only the value 1 asks for the check digit, which is then computed and added after a hyphen;
    // otherwise the number is printed as it stands.
    return t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1
               ? t.NossoNumero + u'-' + t.CalcularDigitoNossoNumero()
               : t.NossoNumero;
}

// Three closing lines for the instructions: the notice of assignment, the assignor's name with
// CNPJ, and the address. PreencherBoleto adds them when the correspondent bank is 320.
QStringList TBoleto::LinhasCorrespondente320(const TbolTitulo &t) const
{
    const TbolEndereco &e = t.Cedente.Endereco;
    return {QStringLiteral("Titulo cedido fiduciariamente, não pagar diretamente a ") + t.Cedente.RazaoSocial,
            t.Cedente.RazaoSocial + QStringLiteral(" CNPJ: ") + t.Cedente.NumeroCPFCGC,
            e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral(" - ") + e.CEP.texto() + u' ' +
                e.Bairro + u' ' + e.Cidade + u' ' + e.Estado.texto()};
}

// Gives the report a title that identifies the slip by document number, bank and payer.
QString TBoleto::TituloRelatorio(const TbolTitulo &t) const
{
    return QStringLiteral(" Cobrança - ") + t.NumeroDocumento + QStringLiteral("  ") +
           t.Cedente.ContaBancaria.Banco.Nome() + QStringLiteral(" - Sacado: ") + t.Sacado.Nome;
}

// Correspondent bank 707 adds a second name in every region. Bank 637 adds the CNPJ, but not in
// the delivery receipt, where the beneficiary's box is much narrower, and not when the number is
// empty, which would leave a bare label.
QString TBoleto::NomeBeneficiario(const TbolTitulo &t, TbolRegiao r) const
{
    const QString nome = t.Cedente.Nome.toUpper();
    const QString &correspondente = t.Cedente.ContaBancaria.BancoCorrespondente;
    if (correspondente == u"707")
        return nome + QStringLiteral(" / BANCO DAYCOVAL S.A");
    if (r != TbolRegiao::Entrega && correspondente == u"637" && !t.Cedente.NumeroCPFCGC.isEmpty())
        return nome + QStringLiteral("      CNPJ: ") + t.Cedente.NumeroCPFCGC;
    return nome;
}

// Arranges the beneficiary's box in one of two ways. With an address the name stands beside its
// caption at 48 and the address goes below; without one the name moves to the left edge at 8 and
// drops under the caption.
void TBoleto::PreencherEnderecoCedente(const TbolTitulo &t, TbolRegiao r)
{
    struct Posicoes {
        double nomeLeft, nomeTop, enderecoTop, legendaTop;
    };
    // With the address / without it, in band units.
    static constexpr Posicoes Com[3] = {{48, 61, 74, 63}, {48, 59, 72, 61}, {48, 63, 76, 65}};
    // Indexed like Com, with R2, R3 and R4 in that order, as the selection of i below expects.
    static constexpr Posicoes Sem[3] = {{8, 71, 74, 61}, {8, 68, 72, 59}, {8, 72, 76, 61}};
    const int i = r == TbolRegiao::Recibo ? 0 : r == TbolRegiao::Registro ? 1 : 2;
    const QString suf = Sufixo(r);
    const bool com = !t.Cedente.EnderecoCedente.isEmpty();
    const Posicoes &p = com ? Com[i] : Sem[i];
    // Exists only if the design has enderecoCedente switched on; with it off, this lookup throws.
    ReportLabel *endereco = Rotulo(QStringLiteral("txtEnderecoCedente") + suf);
    endereco->caption = com ? t.Cedente.EnderecoCedente : QString();
    endereco->enabled = com;
    endereco->top = pxToMm(p.enderecoTop);
    ReportLabel *nome = Rotulo(QStringLiteral("txtNomeCedente") + suf);
    // Position is written in both cases, not just when it changes, so a layout filled again for
    // another title does not keep the earlier arrangement.
    nome->left = pxToMm(p.nomeLeft);
    nome->top = pxToMm(p.nomeTop);
    Rotulo(QStringLiteral("lblNomeCedente") + suf)->top = pxToMm(p.legendaTop);
}

// Switches the receipt's head between its plain title and the digitable line with a small title
// above it. Both states set every enabled flag, so the result does not depend on the title filled
// before.
void TBoleto::PreencherLinhaDigitavelRecibo(TbolTitulo &t)
{
    ReportLabel *linha = Rotulo(QStringLiteral("txtLinhaDigitavel"));
    ReportLabel *reciboSacado = Rotulo(QStringLiteral("lblReciboSacado"));
    ReportLabel *reciboPagador = Rotulo(QStringLiteral("lblReciboPagador"));
    // Only the text 1 turns the digitable line on; the barcode data is asked for only in that
    // case.
    const bool mostra = t.Cedente.LinhaDigitavelRecibPagador == u"1";
    linha->caption = mostra ? t.CodigoBarra().LinhaDigitavel() : QString();
    linha->enabled = mostra;
    reciboSacado->enabled = !mostra;
    reciboPagador->enabled = mostra;
    reciboPagador->caption = mostra ? QStringLiteral("Recibo Pagador") : QString();
    // The line and the large title occupy the same area of the band, so the visible one is also
    // brought to the front.
    QRSubDetail1->bringToFront(mostra ? linha : reciboSacado);
}

// The caption built from Grade names the beneficiary as responsible. It is rewritten for each
// title because the account setting S names the guarantor instead; other values bring back the
// standard wording.
void TBoleto::PreencherLegendaInstrucoes(const TbolTitulo &t, TbolRegiao r)
{
    DefinirTexto(QStringLiteral("lblInstrucoes") + Sufixo(r),
                 t.Cedente.ContaBancaria.BoletoResponsabilidade == u"S"
                     ? QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                      "responsabilidade do Sacador/Avalista.)")
                     : QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                      "responsabilidade do beneficiário.)"));
}

// Adds nothing in the base layout. PreencherRegiao calls it after the standard texts, so what it
// writes replaces them, apart from the digitable line and bars of the compensation part, which are
// set afterwards.
void TBoleto::PreencherExtras(TbolTitulo &, TbolRegiao) {}

// Works out the texts shared by all regions, lets the bank's plugin adjust them, gathers the
// instructions and then fills the regions. The adjustment has to come before any region is filled,
// so that all parts of the slip show the same values.
void TBoleto::PreencherBoleto(TbolTitulo &t)
{
    const TbolContaBancaria &conta = t.Cedente.ContaBancaria;
    const QString banco = conta.Banco.Codigo();

    // Usually agency and beneficiary code joined by a slash, as in 1234/56789; bank 399 prints the
    // beneficiary code alone.
    QString agencia =
        banco == u"399" ? t.Cedente.CodigoCedente : conta.CodigoAgencia + u'/' + t.Cedente.CodigoCedente;
    // Checked before any control is touched, so a rejected title leaves the layout as it was. The
    // empty test comes first and keeps an empty text away from StrToFloat.
    if (t.NossoNumero.isEmpty() || StrToFloat(t.NossoNumero) == 0)
        throw Exception(QStringLiteral("Nosso Número em branco ou Inválido (") + t.NossoNumero +
                        QStringLiteral(")!"));

    // These are starting values which the plugin may replace. Without a plugin for the bank they
    // are printed as set here, and especie and usoBanco stay empty.
    QString nossoNumero = TextoNossoNumero(t);
    QString carteira = t.Carteira;
    QString especie;
    QString usoBanco;
    const QString cip = conta.CIP;
    // The class name is built from the bank code padded to three digits: 33 and 033 both lead to
    // TbolBanco033. A bank without such a class is no error.
    if (const TbolBancoPlugin *plugin =
            FindBancoClass(QStringLiteral("TbolBanco") + banco.rightJustified(3, u'0')))
        plugin->FormatarBoleto(t, agencia, nossoNumero, carteira, especie, usoBanco);

    // Bank 329 prints the title's own lines before the standard ones.
    const bool instrucoesPrimeiro = RegrasGerais() && banco == u"329";
    QStringList instrucoes;
    if (instrucoesPrimeiro)
        instrucoes += t.Instrucoes;
    // The standard sentences are written only on request, and each appears only if its date or
    // amount is set.
    if (t.GeraObsevacaoPadraoVariaveis == 1) {
        if (!t.DataProtesto.isZero())
            instrucoes << QStringLiteral("Protestar em ") + Data(t.DataProtesto);
        // An abatement always names a last day: without a date of its own it uses the due date.
        // The discount and the interest below leave the date phrase out instead.
        if (t.ValorAbatimento != Currency())
            instrucoes << QStringLiteral("Conceder abatimento de ") + ValorReais(t.ValorAbatimento) +
                              QStringLiteral(" para pagamento até ") +
                              Data(t.DataAbatimento.isZero() ? t.DataVencimento : t.DataAbatimento);
        if (t.ValorDesconto != Currency())
            instrucoes << QStringLiteral("Conceder desconto de ") + ValorReais(t.ValorDesconto) +
                              (t.DataDesconto.isZero()
                                   ? QString()
                                   : QStringLiteral(" para pagamento até ") + Data(t.DataDesconto));
        if (t.ValorMoraJuros != Currency())
            instrucoes << QStringLiteral("Cobrar juros de ") + ValorReais(t.ValorMoraJuros) +
                              QStringLiteral(" por dia de atraso") +
                              (t.DataMoraJuros.isZero()
                                   ? QString()
                                   : QStringLiteral(" para pagamento a partir de ") + Data(t.DataMoraJuros));
    }
    if (!instrucoesPrimeiro)
        instrucoes += t.Instrucoes;
    // Added after both kinds of instructions, so these lines close the text whichever order was
    // used.
    if (conta.BancoCorrespondente == u"320")
        instrucoes += LinhasCorrespondente320(t);

    title = TituloRelatorio(t);

    // Set for every title, so a layout used again can both gain and lose this region. A disabled
    // region is not filled and keeps whatever texts it had.
    QRBandComprovanteEntrega->enabled = t.ImprimeComprovanteEntrega == aSim;
    if (QRBandComprovanteEntrega->enabled) {
        PreencherCabecalho(t, TbolRegiao::Entrega);
        PreencherEntrega(t, agencia, nossoNumero);
    }
    // The payer's receipt and the compensation part are filled for every title; the registration
    // record between them depends on the title.
    PreencherRegiao(t, TbolRegiao::Recibo, instrucoes, agencia, nossoNumero, carteira, especie, usoBanco,
                    cip);
    QRFichaRegistro->enabled = t.ImprimeFichaRegistro == tSim;
    if (QRFichaRegistro->enabled)
        PreencherRegiao(t, TbolRegiao::Registro, instrucoes, agencia, nossoNumero, carteira, especie,
                        usoBanco, cip);
    PreencherRegiao(t, TbolRegiao::Compensacao, instrucoes, agencia, nossoNumero, carteira, especie, usoBanco,
                    cip);
}

// Writes only the values the delivery receipt has. It takes agencia and nossoNumero after the
// plugin's changes, so they agree with the other regions.
void TBoleto::PreencherEntrega(TbolTitulo &t, const QString &agencia, const QString &nossoNumero)
{
    const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
    DefinirTexto(QStringLiteral("txtDataVencimentoEntrega"), Data(t.DataVencimento));
    DefinirTexto(QStringLiteral("txtNomeCedenteEntrega"), NomeBeneficiario(t, TbolRegiao::Entrega));
    DefinirTexto(QStringLiteral("txtAgenciaCodigoCedenteEntrega"), agencia);
    DefinirTexto(QStringLiteral("txtNumeroDocumentoEntrega"), t.NumeroDocumento);
    // The day of printing appears here without condition, while the other regions show it only if
    // EspecieAceiteProcessamento allows it.
    DefinirTexto(QStringLiteral("txtDataProcessamentoEntrega"), Data(DateTime::today()));
    DefinirTexto(QStringLiteral("txtNossoNumeroEntrega"), nossoNumero);
    DefinirTexto(QStringLiteral("txtEspecieMoedaEntrega"),
                 banco == u"399" ? QStringLiteral("REAL") : QStringLiteral("R$"));
    DefinirTexto(QStringLiteral("txtValorDocumentoEntrega"), Valor(t.ValorDocumento));
    DefinirTexto(QStringLiteral("txtSacadoNomeEntrega"), t.Sacado.Nome.toUpper());
}

// Fills R2, R3 or R4; the region's ending selects the controls. The texts come in ready, and this
// method decides the boxes that depend on bank, region or payer. The steps at the end replace
// earlier texts, so their order matters.
void TBoleto::PreencherRegiao(TbolTitulo &t, TbolRegiao r, const QStringList &instrucoes,
                              const QString &agencia, const QString &nossoNumero, const QString &carteira,
                              const QString &especie, const QString &usoBanco, const QString &cip)
{
    const QString suf = Sufixo(r);
    // Adds the region's ending to the name, so the calls below read the same for three regions.
    // Names that break the pattern, such as txtCip2, have to go through DefinirTexto directly.
    auto set = [&](const char *nome, const QString &texto) { DefinirTexto(S(nome) + suf, texto); };
    const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
    const TbolPessoa &sacado = t.Sacado;
    const TbolEndereco &e = sacado.Endereco;

    PreencherCabecalho(t, r);
    set("txtDataVencimento", Data(t.DataVencimento));
    set("txtNomeCedente", NomeBeneficiario(t, r));
    // Comes with the name because it moves that label and its caption according to whether there
    // is an address.
    PreencherEnderecoCedente(t, r);
    set("txtAgenciaCodigoCedente", agencia);
    // Only the receipt has the switchable head; the names used there have no counterpart in the
    // other regions.
    if (r == TbolRegiao::Recibo)
        PreencherLinhaDigitavelRecibo(t);

    set("txtNumeroDocumento", t.NumeroDocumento);
    // One switch for three boxes: when it is off, processing date, document kind and acceptance
    // are printed blank.
    const bool gerais = EspecieAceiteProcessamento();
    set("txtDataProcessamento", gerais ? Data(DateTime::today()) : QString());
    set("txtNossoNumero", nossoNumero);
    set("txtEspecieMoeda", banco == u"399" ? QStringLiteral("REAL") : QStringLiteral("R$"));
    set("txtValorDocumento", Valor(t.ValorDocumento));
    set("txtSacadoNome", sacado.Nome.toUpper());
    // The kind of registration chooses both the prefix and the mask. With tiOutro the number goes
    // out as entered, since its format is not known.
    switch (sacado.TipoInscricao) {
    case tiPessoaFisica:
        set("txtSacadoCPFCGC", QStringLiteral("CPF: ") + AplicarMascara(sacado.NumeroCPFCGC, MascaraCPF));
        break;
    case tiPessoaJuridica:
        set("txtSacadoCPFCGC", QStringLiteral("CNPJ: ") + AplicarMascara(sacado.NumeroCPFCGC, MascaraCNPJ));
        break;
    case tiOutro:
        set("txtSacadoCPFCGC", sacado.NumeroCPFCGC);
        break;
    }
    set("txtSacadoRuaNumeroComplemento",
        (e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral("   ") + e.Complemento).toUpper());
    // Four spaces separate postal code, district, city and state, which share one line without
    // further labels.
    const QString quatro(4, u' ');
    set("txtSacadoCEPBairroCidadeEstado", (AplicarMascara(e.CEP, QStringLiteral("00000-000;0; ")) + quatro +
                                           e.Bairro + quatro + e.Cidade + quatro + e.Estado.texto())
                                              .toUpper());
    set("txtDataDocumento", Data(t.DataDocumento));
    // The label exists only if the design includes CIP, so writing without this test would throw.
    // The name for the registration record must match the special case in MontarRegiao.
    if (desenho_.cip)
        DefinirTexto(r == TbolRegiao::Registro ? QStringLiteral("txtCip2") : QStringLiteral("txtCIP") + suf,
                     cip);
    set("txtEspecieDocumento", !gerais ? QString() : banco == u"399" ? QStringLiteral("PD") : especie);
    set("txtAceite", !gerais                      ? QString()
                     : t.AceiteDocumento == adSim ? QStringLiteral("S")
                                                  : QStringLiteral("N"));
    set("txtUsoBanco", usoBanco);
    set("txtCarteira",
        RegrasGerais() && banco == u"033" && carteira == u"101" ? QStringLiteral("RCR") : carteira);
    set("txtQuantidadeMoeda", {});
    set("txtValorMoeda", {});
    Memo(QStringLiteral("txtInstrucoes") + suf)->lines = instrucoes;
    PreencherLegendaInstrucoes(t, r);
    set("txtValorDescontoAbatimento", ValorPositivo(t.DescontoAbatimento));
    set("txtValorDescontoAbatimentoB", {});
    set("txtValorMoraMulta", {});
    set("txtValorMoraMultaB", ValorPositivo(t.ValorOutrosCreditos));
    set("txtValorCobrado", ValorPositivo(t.ValorCobrado));
    set("txtCodigoBaixa", banco != u"399" || t.CobrancaRegistrada != 0 ? nossoNumero : QString());

    // The registration record has no guarantor row, as its top is negative, so these controls do
    // not exist there.
    if (r != TbolRegiao::Registro) {
        const bool avalista = !t.SacadoAvalista.Nome.isEmpty();
        set("txtSacadoAvalistaNome", avalista ? t.SacadoAvalista.Nome.toUpper() : QString());
        set("txtSacadoAvalistaCPFCGC",
            avalista ? QStringLiteral("CNPJ: ") + AplicarMascara(t.SacadoAvalista.NumeroCPFCGC, MascaraCNPJ)
                     : QString());
        // Without a guarantor the caption goes too, so no empty heading remains on the slip.
        if (!avalista)
            set("lblSacadoAvalista", {});
    }

    // Itaú, unregistered collection: no portfolio and no value boxes.
    if (RegrasGerais() && banco == u"341" && t.CobrancaRegistrada == 0) {
        // Has to follow the assignments above, which would otherwise put the texts back. Two of
        // the names are captions, so those boxes lose their heading as well.
        for (const char *nome : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorMoraMultaB",
                                 "txtValorCobrado", "lblOutrasDeducoes", "lblOutrosAcrescimos"})
            set(nome, {});
    }

    PreencherExtras(t, r);

    if (r == TbolRegiao::Compensacao) {
        // Taken once and used for both the printed digits and the bars, so the two cannot
        // disagree.
        const TbolCobCodBar codigo = t.CodigoBarra();
        set("txtLinhaDigitavel", codigo.LinhaDigitavel());
        // MontarRegiao registered a ReportBarcode under this name for the compensation part, which
        // is what the cast relies on.
        auto *barras = dynamic_cast<ReportBarcode *>(Controle(QStringLiteral("imgCodigoBarras3")));
        // Elements are appended below, so the bars of an earlier title must be removed first.
        barras->elements.clear();
        // One character for each element: 0 becomes width 1 and anything else width 3, so 0110
        // gives 1, 3, 3, 1. The text Erro stands for a failed code and leaves the barcode without
        // elements.
        const QString padrao = codigo.PadraoBarras();
        if (padrao != u"Erro")
            for (QChar elemento : padrao)
                barras->elements << (elemento == u'0' ? 1 : 3);
    }
}

// ---------------------------------------------------------------------------
// Layout choice

std::unique_ptr<TBoleto> CriarLayoutBoleto(const TbolTitulo &ATitulo)
{
    // Compared as text with its leading zero: 021 selects a special layout and 21 would not.
    const QString &banco = ATitulo.Cedente.ContaBancaria.Banco.Codigo();
    // Bank 399 has a separate layout only for unregistered collection; its registered titles go on
    // to the standard one.
    if (banco == u"399" && ATitulo.CobrancaRegistrada == 0)
        return std::make_unique<TBoletoSemRegistro>();
    if (banco == u"104")
        return std::make_unique<TBoleto104>();
    if (banco == u"021")
        return std::make_unique<TBoleto021>();
    // Every other bank uses the default design. The caller owns the layout and still has to fill
    // it with the title, which is only read here to choose the class.
    return std::make_unique<TBoleto>();
}
