/*
 * Draws a trade bill twice on one A4 page from three tables of positions: texts and fields,
 * frames, and rules. The constructor sets up the page and one detail band, then calls AdicionaVia
 * once per copy with a different vertical offset, so a change in a table reaches both copies.
 * Items are created only once; for each row the report fills the fields, and a hook on the band
 * loads that row's logo into both copies. Positions and sizes are in millimetres, font sizes in
 * points.
 */
#include "boleto/emissao/RelatorioDuplicata.h"

#include "platform/db/DataSet.h"

namespace {

// Positions in mm from the band's top-left corner, first copy.
enum class Tipo { Rotulo, Campo, Memo };
// Bit values, so styles combine with |: bold and italic together are 3, and AdicionaVia tests each
// bit separately.
enum Estilo : unsigned { Normal = 0, Negrito = 1, Italico = 2 };

// One row of the element table. The members from estilo on have defaults, so a plain left-aligned
// element can stop after its font size. Height is not listed because it follows from the font
// size.
struct Elemento {
    Tipo tipo;
    const char *texto; // the label's caption or the field's name (UTF-8)
    double esquerda, topo, largura;
    double pontos;
    unsigned estilo = Normal;
    ReportAlignment alinhamento = ReportAlignment::Left;
    // Null means the field prints without a display format. AdicionaVia looks at it only for
    // fields and memos.
    const char *formato = nullptr;
};

// Short names that keep the table rows below readable.
constexpr ReportAlignment Centro = ReportAlignment::Center;
constexpr ReportAlignment Direita = ReportAlignment::Right;
constexpr const char *Valor = "#,0.00";
constexpr const char *Data = "dd/mm/yyyy";

// Items are added in this order. A field may appear more than once: CIDADE serves both the payer's
// city and the payment place, and EMPRESA both the heading and the signature line. Positions have
// to agree with the frames and rules further down, since nothing ties a text to its box.
const Elemento Elementos[] = {
    {Tipo::Campo, "EMPRESA", 61.4, 3.4, 129.9, 12, Negrito | Italico, Centro},
    {Tipo::Campo, "ENDERECO_EMPRESA", 61.4, 10.1, 129.9, 10, Italico, Centro},
    {Tipo::Campo, "CIDADE_FONE_EMPRESA", 61.4, 15.1, 129.9, 10, Italico, Centro},
    {Tipo::Campo, "CNPJ_INSC_EMPRESA", 61.4, 19.6, 129.9, 10, Italico, Centro},
    {Tipo::Rotulo, "DATA DE EMISSÃO:", 61.4, 27.0, 33.6, 10, Negrito},
    {Tipo::Campo, "DATA_EMISSAO", 96.3, 27.0, 59.3, 12, Negrito, Direita, Data},
    {Tipo::Rotulo, "F A T U R A", 14.3, 34.1, 19.1, 10, Negrito, Centro},
    {Tipo::Rotulo, "D U P L I C A T A", 54.5, 34.1, 27.8, 10, Negrito, Centro},
    {Tipo::Rotulo, "Para uso da Instituição Financeira", 136.3, 34.1, 52.9, 10},
    {Tipo::Rotulo, "VENCIMENTO", 98.7, 35.5, 23.5, 10, Negrito},
    {Tipo::Rotulo, "Valor R$", 1.6, 39.7, 22.0, 10, Normal, Centro},
    {Tipo::Rotulo, "Número", 24.3, 39.7, 21.7, 10, Normal, Centro},
    {Tipo::Rotulo, "Valor R$", 46.8, 39.7, 21.7, 10, Normal, Centro},
    {Tipo::Rotulo, "N° Ordem", 69.3, 39.7, 22.0, 10, Normal, Centro},
    {Tipo::Campo, "VALOR_FATURA", 1.6, 45.8, 22.2, 10, Normal, Centro, Valor},
    {Tipo::Campo, "NUMERO_FATURA", 24.3, 45.8, 21.7, 10, Normal, Centro},
    {Tipo::Campo, "VALOR_DUPLICATA", 46.8, 45.8, 21.7, 10, Normal, Centro, Valor},
    {Tipo::Campo, "NUMERO_DUPLICATA", 69.3, 45.8, 22.0, 10, Normal, Centro},
    {Tipo::Campo, "DATA_VENCIMENTO", 92.1, 45.8, 37.6, 11, Negrito, Centro, Data},
    {Tipo::Rotulo, "Desconto de ", 1.9, 53.7, 20.6, 10},
    {Tipo::Campo, "DESCONTO", 23.5, 53.7, 53.7, 10, Normal, ReportAlignment::Left, Valor},
    {Tipo::Rotulo, "até", 78.3, 53.7, 4.8, 10},
    {Tipo::Campo, "DATA_DESCONTO", 83.6, 53.7, 30.4, 10, Normal, ReportAlignment::Left, Data},
    {Tipo::Rotulo, "Nome Sacado:", 1.6, 59.8, 23.3, 10},
    {Tipo::Campo, "SACADO", 27.3, 59.8, 167.7, 10, Negrito},
    {Tipo::Rotulo, "Endereço:", 9.0, 64.6, 15.9, 10},
    {Tipo::Campo, "ENDERECO", 27.3, 64.6, 167.7, 10, Negrito},
    {Tipo::Rotulo, "Município:", 9.0, 69.3, 15.9, 10},
    {Tipo::Campo, "CIDADE", 27.3, 69.3, 82.0, 10, Negrito},
    {Tipo::Rotulo, "Estado:", 112.4, 69.3, 11.9, 10},
    {Tipo::Campo, "UF", 126.7, 69.3, 12.4, 10, Negrito},
    {Tipo::Rotulo, "Cep:", 149.8, 69.3, 7.4, 10},
    {Tipo::Campo, "CEP", 161.1, 69.3, 31.2, 10, Negrito},
    {Tipo::Rotulo, "Praça Pagto.:", 3.7, 74.1, 21.2, 10},
    {Tipo::Campo, "CIDADE", 27.3, 74.1, 168.0, 10, Negrito},
    {Tipo::Rotulo, "Insc. CNPJ N°:", 1.3, 78.8, 23.5, 10},
    {Tipo::Campo, "CNPJ", 27.3, 78.8, 72.5, 10, Negrito},
    {Tipo::Rotulo, "Inscr. Est. N°:", 103.2, 78.8, 21.4, 10},
    {Tipo::Campo, "INSCRICAO_ESTADUAL", 127.0, 78.8, 68.3, 10, Negrito},
    {Tipo::Rotulo, "VALOR POR", 6.6, 85.2, 20.9, 10, Negrito},
    {Tipo::Rotulo, "EXTENSO", 6.6, 90.0, 20.9, 10, Negrito},
    {Tipo::Memo, "VALOR_EXTENSO", 36.5, 86.0, 157.7, 10, Normal, Centro},
    {Tipo::Memo, "MENSAGEM", 1.6, 97.1, 193.9, 10},
    {Tipo::Rotulo, "Em ______/_______/_______", 4.0, 109.3, 46.6, 10},
    {Tipo::Rotulo, "Data do Aceite", 4.0, 113.5, 46.6, 8},
    {Tipo::Rotulo, "_______________________________________", 110.1, 109.3, 75.9, 10},
    {Tipo::Rotulo, "Assinatura do Sacado", 110.1, 113.5, 75.9, 8},
    {Tipo::Campo, "EMPRESA", 2.1, 118.8, 193.1, 12, Negrito, Centro},
    {Tipo::Rotulo, "________________________________________________________________________", 27.3, 125.7, 140.2, 10},
    {Tipo::Rotulo, "Assinatura do emitente", 27.3, 129.9, 140.2, 8},
};

// Frames: left, top, width, height.
struct Caixa {
    // The last two are a size, not a second corner, unlike the rules below, which give both end
    // points.
    double esquerda, topo, largura, altura;
};
// The outer frame ends at 0.5 + 133.6 = 134.1 mm, short of the 140.2 mm at which the second copy
// starts. The second one ends at 274.3 mm, inside the 278.871 mm band. Its width of 197.3 mm is
// what an A4 page leaves between the two 6.35 mm margins.
const Caixa Quadros[] = {
    {0.0, 0.5, 197.3, 133.6},  // outer
    {0.8, 1.6, 54.8, 31.0},    // logo
    {56.1, 1.6, 140.5, 23.5},  // company
    {56.1, 25.7, 140.5, 6.9},  // emission date
    {0.8, 33.1, 129.4, 18.3},  // invoice and duplicata
    {0.8, 33.1, 45.8, 6.1},    // "F A T U R A"
    {46.3, 33.1, 45.5, 6.1},   // "D U P L I C A T A"
    {91.5, 33.1, 38.6, 9.8},   // due date title
    {91.5, 42.6, 38.6, 8.7},   // due date
    {130.7, 33.1, 65.9, 25.4}, // bank use
    {0.8, 51.1, 129.4, 7.4},   // discount
    {0.8, 59.3, 195.8, 24.1},  // payer
    {0.8, 83.9, 195.8, 11.9},  // value in words
    {0.8, 83.9, 34.1, 11.9},   // its title
    {0.8, 96.3, 195.8, 21.2},  // message
    {0.8, 118.0, 195.8, 15.6}, // signatures
};

// Rules: from (x1, y1) to (x2, y2).
struct Regua {
    // End points relative to the copy's top-left corner. Rules must be exactly vertical or
    // horizontal and run downwards or to the right, because AdicionaVia derives direction and
    // length from them.
    double x1, y1, x2, y2;
};
// The ends repeat the frames' edges so that lines meet: the payer's label column runs from 59.3 to
// 83.4, just as the payer frame does with 59.3 + 24.1.
const Regua Reguas[] = {
    // Columns of the invoice and duplicata block, and the rule under their titles.
    {23.8, 38.9, 23.8, 51.3},
    {46.3, 38.9, 46.3, 51.3},
    {68.8, 38.9, 68.8, 51.3},
    {0.8, 44.5, 91.5, 44.5},
    // The payer's rows and its label column.
    {0.8, 64.0, 196.6, 64.0},
    {0.8, 68.8, 196.6, 68.8},
    {0.8, 73.6, 196.6, 73.6},
    {0.8, 78.3, 196.6, 78.3},
    {25.9, 59.3, 25.9, 83.4},
    // City row.
    {110.9, 68.8, 110.9, 73.6},
    {125.7, 68.8, 125.7, 73.6},
    {147.4, 68.8, 147.4, 73.6},
    {159.0, 68.8, 159.0, 73.6},
    // Registration row.
    {101.6, 78.3, 101.6, 83.4},
    {125.9, 78.3, 125.9, 83.4},
};

// The report measures in millimetres, so the pen is converted from points: 0.125 * 25.4 / 72 is
// about 0.044 mm.
constexpr double Traco = 0.125 * 25.4 / 72; // 0.125 pt

// Height of one line of text at that size.
double AlturaLinha(double pontos)
{
    // Converts points to millimetres and adds a quarter for line spacing: 10 pt is 3.53 mm, giving
    // a line of about 4.41 mm.
    return pontos * 25.4 / 72 * 1.25;
}

} // namespace

// Wraps the query as the report's row source. The wrapper is a member, so the pointer handed to
// the report stays valid for the report's life.
TR_Duplicata::TR_Duplicata(DataSet &Duplicatas) : linhas_(Duplicatas)
{
    title = QStringLiteral("Duplicata");
    pageSize = QPageSize(QPageSize::A4);
    orientation = QPageLayout::Portrait;
    margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    font = reportFont(QStringLiteral("Arial"), 10);
    // A query without rows prints nothing, instead of a page of empty frames.
    printIfEmpty = false;
    source = &linhas_;

    // One band nearly fills the 284.3 mm between the top and bottom margins, so a second row no
    // longer fits and goes to a new page.
    DetailBand1 = addBand(ReportBandType::Detail, 278.871, QStringLiteral("DetailBand1"));
    AdicionaVia(0, QStringLiteral("1ª Via"));
    // The second copy is the same drawing shifted down. Its offset has to stay above the height of
    // the outer frame, or the copies would overlap.
    AdicionaVia(DeslocamentoSegundaVia, QStringLiteral("2ª Via"));

    // The company's logo of the row, in both copies.
    DetailBand1->beforePrint = [this](ReportBand &, bool &) {
        // Decoded again for each row because the logo comes with it. Empty or unreadable data
        // gives a null image, which is still assigned, so the previous row's logo does not remain.
        const QImage logotipo = QImage::fromData(linhas_.value(QStringLiteral("LOGOTIPO")).toByteArray());
        for (ReportImage *imagem : logotipos_)
            imagem->picture = logotipo;
    };
}

// Adds logo, frames, rules, texts and the copy's mark to the band, each shifted down by Topo. It
// must be called once per copy, since it creates new items each time.
void TR_Duplicata::AdicionaVia(double Topo, const QString &Via)
{
    ReportImage *logotipo = DetailBand1->add<ReportImage>();
    logotipo->name = QStringLiteral("LOGOTIPO");
    logotipo->setGeometry(2.1, Topo + 3.2, 51.9, 28.0);
    logotipo->stretch = true;
    // Remembered so that the band's hook can set the picture later; at this point no row has been
    // read.
    logotipos_.push_back(logotipo);

    for (const Caixa &c : Quadros) {
        ReportShape *quadro = DetailBand1->add<ReportShape>();
        quadro->kind = ReportShape::Kind::Rectangle;
        quadro->penWidth = Traco;
        quadro->setGeometry(c.esquerda, Topo + c.topo, c.largura, c.altura);
    }
    for (const Regua &r : Reguas) {
        ReportShape *regua = DetailBand1->add<ReportShape>();
        // Comparing doubles for equality works here because both ends of a vertical rule are
        // written as the same literal in the table.
        const bool vertical = r.x1 == r.x2;
        // A rule whose x values differ is taken as horizontal, and its y2 is then never read.
        regua->kind = vertical ? ReportShape::Kind::VerticalLine : ReportShape::Kind::HorizontalLine;
        // The line sits in a box 1 mm thick. The rule from (23.8, 38.9) to (23.8, 51.3) gets a box
        // at 23.3 mm, 1.0 wide and 12.4 high, so its middle falls on 23.8.
        regua->penWidth = Traco;
        // A line is drawn through the middle of its item.
        regua->setGeometry(vertical ? r.x1 - 0.5 : r.x1, Topo + (vertical ? r.y1 : r.y1 - 0.5),
                           vertical ? 1.0 : r.x2 - r.x1, vertical ? r.y2 - r.y1 : 1.0);
    }

    for (const Elemento &e : Elementos) {
        // The table holds UTF-8, so accented captions have to be decoded as such. The same text
        // serves as caption or as field name, depending on the type.
        const QString texto = QString::fromUtf8(e.texto);
        ReportTextItem *item = nullptr;
        if (e.tipo == Tipo::Rotulo) {
            item = DetailBand1->addLabel(texto, e.esquerda, Topo + e.topo, e.largura, AlturaLinha(e.pontos));
        } else {
            ReportField *campo =
                DetailBand1->addField(texto, e.esquerda, Topo + e.topo, e.largura, AlturaLinha(e.pontos));
            if (e.formato)
                campo->displayFormat = QString::fromLatin1(e.formato);
            // A memo is a field that may wrap, so its height is raised to three lines, about 13.2
            // mm at 10 pt.
            if (e.tipo == Tipo::Memo) {
                campo->wordWrap = true;
                campo->height = 3 * AlturaLinha(e.pontos);
            }
            item = campo;
        }
        // Applied after creation to labels and fields alike, replacing the report's default font
        // set in the constructor.
        item->font = reportFont(QStringLiteral("Arial"), e.pontos, e.estilo & Negrito, e.estilo & Italico);
        item->alignment = e.alinhamento;
        // Matches the field only, as the label beside it reads "Desconto de ". A discount of zero,
        // or a null one, which also converts to 0, prints as blank instead of "0,00".
        if (texto == u"DESCONTO")
            item->onPrint = [this](QString &t) {
                if (linhas_.value(QStringLiteral("DESCONTO")).toDouble() == 0)
                    t.clear();
            };
    }

    // The copy's mark sits in the bottom right corner of the outer frame: it ends about 133 mm
    // down, above the frame's edge at 134.1.
    ReportLabel *via = DetailBand1->addLabel(Via, 190.2, Topo + 130.4, 5.8, AlturaLinha(6));
    via->font = reportFont(QStringLiteral("Arial"), 6, true);
}
