/*
 * Prints sanitary certificates and transit guides on a matrix printer, with one routine per layout
 * name. ExecutaImpressaoInspecao picks the page geometry for the name, opens the job and runs the
 * routine registered under it, so registration has to come first. The ImprimeTotais functions
 * offer such routines ready-made totals blocks, each a table of fields and places walked by one
 * shared loop. Data, options and printer travel together in ImpressaoInspecao; the blocks read the
 * ImprimeDiversos option that VerificaDiversos decides.
 */
#include "fiscaldocs/manager/CertificadoSanitario.h"

#include "foundation/Rotinas.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QStringList>

#include <initializer_list>

namespace {

// One row of a geometry table; 0 keeps the printer's value.
struct LinhaGeometria {
    QStringList layouts;
    int linhas = 0;
    int colunas = 0;
    int linhasPorPolegada = 0;
    int caracteresPorPolegada = 0;
};

// A guide is preset to 44 lines by 136 columns before its row is applied. The first row raises the
// lines to 51 and leaves both densities as the printer has them.
const QList<LinhaGeometria> &GeometriasGuiaTransito()
{
    static const QList<LinhaGeometria> tabela = {
        {{"ex_impressao_guia_transito_patrux_para"}, 51, 136, 0, 0},
        {{"ex_impressao_guia_transito_drumvel", "ex_ImpressaoGuiaTransitoDrumvelKerlo",
          "ex_impressao_guia_transito_drumvel_bindaval"}, 57, 155, 8, 20},
        {{"ex_impressao_guia_transito_kerlo"}, 44, 136, 6, 20},
        {{"ex_impressao_guia_transito_kestrova"}, 64, 160, 8, 17},
        {{"ex_impressao_guia_transito_pelmarint"}, 51, 136, 6, 17},
        {{"ex_ImpressaoGuiaTransitoQuilbex"}, 48, 133, 6, 17},
        {{"ex_impressao_guia_transito_zel_morati"}, 64, 133, 8, 17},
        {{"ex_impressao_guia_transito_kuvest_tremovaldus"}, 48, 136, 0, 0},
        {{"ex_impressao_guia_transito_qel_tavorinas"}, 44, 136, 6, 17},
    };
    return tabela;
}

// Certificates preset only the lines, so a 0 in the columns keeps the printer's current value. On
// top of GeometriaInicialInspecao the first row gives 51 lines by 142 columns at 6 lines per inch
// and pitch 17.
const QList<LinhaGeometria> &GeometriasCertificadoSanitario()
{
    static const QList<LinhaGeometria> tabela = {
        {{"ex_impressao_certificado_sanitario_balmiske", "ex_impressao_certificado_sanitario_patrux_para"}, 51, 0, 0, 0},
        {{"ex_impressao_certificado_sanitario_drumvel", "ex_impressao_certificado_sanitario_sernil",
          "ex_impressao_certificado_sanitario_drumvel_bindaval", "ex_ImpressaoCertificadoSanitarioDrumvelKerlo",
          "ex_impressao_certificado_sanitario_drumvel_colfemur"}, 57, 155, 8, 20},
        {{"ex_impressao_certificado_sanitario_kestrova"}, 64, 160, 8, 17},
        {{"ex_ImpressaoCertificadoSanitarioQuilbex"}, 48, 133, 6, 17},
        {{"ex_impressao_certificado_sanitario_zel_morati"}, 64, 133, 8, 17},
        {{"ex_impressao_certificado_sanitario_qxr_molt"}, 44, 136, 6, 17},
        {{"ex_impressao_certificado_sanitario_qel_tavorinas"}, 48, 136, 6, 17},
    };
    return tabela;
}

// This guide has no row in the table because its geometry depends on the comestivel flag.
// GuiaQelTavorinas has a fixed row and asks for the flag only to pass it on.
const QString GuiaQxrMolt = QStringLiteral("ex_impressao_guia_transito_qxr_molt");
const QString GuiaQelTavorinas = QStringLiteral("ex_impressao_guia_transito_qel_tavorinas");

// Overwrites only the values the row states, so a row can't set a value to zero.
void Aplica(MatrixPageSetup &setup, const LinhaGeometria &linha)
{
    auto troca = [](int &valor, int novo) {
        if (novo)
            valor = novo;
    };
    troca(setup.lines, linha.linhas);
    troca(setup.columns, linha.colunas);
    troca(setup.linesPerInch, linha.linhasPorPolegada);
    troca(setup.pitch, linha.caracteresPorPolegada);
}

// A static inside a function is built at first use, so registrations made during the static
// initialization of other sources find the map ready.
std::map<QString, RotinaImpressaoInspecao> &Tabela()
{
    // The customers' layout routines, by the name configured for them. The
    // product ships none.
    static std::map<QString, RotinaImpressaoInspecao> tabela;
    return tabela;
}

} // namespace

QString MensagemSemRotinaInspecao(DocumentoInspecao tipo)
{
    return tipo == DocumentoInspecao::GuiaTransito
               ? QStringLiteral("Não foi possível executar a impressão da(s) guia(s) de transito!")
               : QStringLiteral("Não foi possível executar a impressão do(s) certificado(s) sanitário!");
}

MatrixPageSetup GeometriaInicialInspecao()
{
    MatrixPageSetup setup;
    setup.columns = 142;
    setup.pitch = 17;
    setup.linesPerInch = 6;
    return setup;
}

// Starts from atual, applies the document's presets and then the first row listing the layout; an
// unknown or empty name keeps the presets. flagComestivel is called at most once and only for the
// two guides that need it, so it must be callable for those, and comestivel stays unset for other
// layouts.
GeometriaInspecao GeometriaDocumentoInspecao(DocumentoInspecao tipo, const QString &layout, const MatrixPageSetup &atual,
                                             const std::function<int()> &flagComestivel)
{
    const QString nome = layout.trimmed();
    GeometriaInspecao g{atual, std::nullopt};
    const bool guia = tipo == DocumentoInspecao::GuiaTransito;
    if (guia) {
        g.setup.lines = 44;
        g.setup.columns = 136;
        if (nome == GuiaQxrMolt || nome == GuiaQelTavorinas)
            g.comestivel = flagComestivel();
        if (nome == GuiaQxrMolt) {
            // A non-zero flag gives 63 lines by 140 columns at 8 lines per inch, zero gives 44 by
            // 136 at 6, with pitch 17 either way. The optional was filled just above for this same
            // name, so it holds a value here.
            const bool comestivel = *g.comestivel != 0;
            Aplica(g.setup, {{}, comestivel ? 63 : 44, comestivel ? 140 : 136, comestivel ? 8 : 6, 17});
            return g;
        }
    } else {
        g.setup.lines = 44;
    }
    for (const LinhaGeometria &linha : guia ? GeometriasGuiaTransito() : GeometriasCertificadoSanitario())
        if (linha.layouts.contains(nome)) {
            Aplica(g.setup, linha);
            break;
        }
    return g;
}

// Refreshes the _Fim values on each call, but the first call decides ImprimeDiversos, which then
// holds while ChecouDiversos is true. The _Ini values must be set before that. Both have to
// differ: starting from consignee A and destination X, a first call with B and Y gives DIVERSOS,
// one with B and X gives the names.
void VerificaDiversos(ImpressaoInspecao &p, const QString &consignatario, const QString &destino)
{
    p.Consignatario_Fim = consignatario;
    p.Destino_Fim = destino;
    if (p.ChecouDiversos)
        return;
    p.ImprimeDiversos = p.Consignatario_Ini != p.Consignatario_Fim && p.Destino_Ini != p.Destino_Fim;
    p.ChecouDiversos = true;
}

namespace {

// The fields of a totals block. Each prints only in its case: the company's
// data printed or not, consignee and destination as "DIVERSOS" or not.
enum class CampoTotais {
    Notas, Serie, Peso, Quantidade, Graus,
    PontoEmbarque, Remetente, Embarcador,
    CidadeEmpresa, NomeEmpresa,            // company data printed
    Cliente,                               // the block's customer word
    ConsignatarioDiversos, Consignatario,
    LinhaInspecao, NomeEmpresaInspecao,    // company data printed
    Origem,                                // company data not printed
    Transporte,                            // company data not printed
    TransporteRodoviario,                  // company data printed
    DestinoDiversos, Destino,
    HoraLacre, NumeroLacre, Vias,
    Cidade, Dia, Mes, Ano, AnoCurto        // the place-and-date line, normal font
};

// Row and column; row 0: not printed.
struct Posicao {
    int linha = 0;
    int coluna = 0;
};

// A field at its place without "METODO_C" and with it.
struct CampoBloco {
    CampoTotais campo;
    Posicao normal;
    // An empty {} leaves the field out of that variant: in the generic block PontoEmbarque prints
    // only with "METODO_C".
    Posicao metodoC;
};

CampoBloco Ambos(CampoTotais campo, int linha, int coluna) { return {campo, {linha, coluna}, {linha, coluna}}; }

struct BlocoTotais {
    QString cliente;          // the customer word, if the form has one
    bool dataEmissao = false; // the date line is the invoice's issue, not today
    QList<CampoBloco> campos;
};

// Paired fields have opposite conditions, so just one of Consignatario and ConsignatarioDiversos,
// or of Origem and LinhaInspecao, passes. That lets a table give both the same place. A new field
// that depends on an option needs a case here, or the default prints it wherever it has a row.
bool Imprime(CampoTotais campo, const ImpressaoInspecao &p)
{
    using enum CampoTotais;
    switch (campo) {
    case CidadeEmpresa:
    case NomeEmpresa:
    case LinhaInspecao:
    case NomeEmpresaInspecao:
    case TransporteRodoviario:
        return p.ImprimeDadosEmpresa;
    case Origem:
    case Transporte:
        return !p.ImprimeDadosEmpresa;
    case ConsignatarioDiversos:
    case DestinoDiversos:
        return p.ImprimeDiversos;
    case Consignatario:
    case Destino:
        return !p.ImprimeDiversos;
    default:
        return true;
    }
}

QString Texto(CampoTotais campo, const ImpressaoInspecao &p, const BlocoTotais &bloco)
{
    using enum CampoTotais;
    // Day, month and year are taken from this one date, so the date line can't mix the issue date
    // with today.
    const QDate data = (bloco.dataEmissao ? p.DataEmissao : p.Hoje).toQDate();
    switch (campo) {
    case Notas: return p.Notas;
    case Serie: return p.Serie;
    // Padding keeps the right edges aligned. In the generic block the weight fills columns 76 to
    // 90, clear of the quantity at 97; a text longer than 15 characters isn't cut and runs on to
    // the right.
    case Peso: return FormatFloat(QStringLiteral(",0.000"), p.Total_Peso).rightJustified(15);
    case Quantidade: return FormatFloat(QStringLiteral(",0.00"), p.Total_Quantidade).rightJustified(10);
    case Graus: return p.Grau1 + QLatin1Char(' ') + p.Grau2;
    case PontoEmbarque: return p.PontoEmbarque;
    case Remetente: return p.Remetente;
    case Embarcador: return p.Embarcador;
    case CidadeEmpresa: return p.CidadeEmpresa;
    case NomeEmpresa:
    case NomeEmpresaInspecao: return p.NomeEmpresa;
    case Cliente: return bloco.cliente;
    case ConsignatarioDiversos:
    case DestinoDiversos: return QStringLiteral("DIVERSOS");
    case Consignatario: return p.Consignatario_Ini;
    case LinhaInspecao: return p.LinhaInspecaoFederal;
    case Origem: return p.EstabelecimentoOrigem + QStringLiteral(" - S.I.F ") + p.Sif;
    case Transporte: return p.MeioTransporte;
    case TransporteRodoviario: return QStringLiteral("Rodoviário - ") + p.MeioTransporte;
    case Destino: return p.Destino;
    case HoraLacre: return p.HoraLacre;
    case NumeroLacre: return p.NumeroLacre;
    case Vias: return QStringLiteral("%1").arg(p.Vias, 2, 10, QLatin1Char('0'));
    // Right-justified so that the comma lands in a fixed place: an eight-letter town gets 16
    // blanks before it and the comma is the 25th character. Starting at column 60, that is column
    // 84, ahead of the day at 90.
    case Cidade: return p.CidadeEmpresa.rightJustified(24) + QLatin1Char(',');
    case Dia: return QStringLiteral("%1").arg(data.day(), 2, 10, QLatin1Char('0'));
    case Mes: return RetornaMesExtenso(data.month());
    case Ano: return QString::number(data.year());
    case AnoCurto: return QStringLiteral("%1").arg(data.year() % 100, 2, 10, QLatin1Char('0'));
    }
    // Reached only by a value outside the enum, since each enumerator has its case.
    return {};
}

// Prints a block at its places (offset by Col), condensed but for the
// place-and-date line.
void ImprimeBloco(ImpressaoInspecao &p, const BlocoTotais &bloco)
{
    using enum CampoTotais;
    // The lists aren't in strict row order (the generic one has a field at row 27 before one at
    // row 26), so this relies on write placing text by coordinates and not by call order.
    for (const CampoBloco &c : bloco.campos) {
        const Posicao &onde = p.MetodoC ? c.metodoC : c.normal;
        if (onde.linha == 0 || !Imprime(c.campo, p))
            continue;
        const bool normal = c.campo == Cidade || c.campo == Dia || c.campo == Mes || c.campo == Ano || c.campo == AnoCurto;
        p.Impressora.write(onde.linha, onde.coluna + p.Col, Texto(c.campo, p, bloco),
                           normal ? MatrixStyle::Normal : MatrixStyle::C17);
    }
}

// The customer word of the KUVEST forms.
const QString PalavraKuvest = QStringLiteral("KUVEST");

// The generic certificate block; "METODO_C" moves it to other columns.
const BlocoTotais &BlocoCertificadoSanitario()
{
    using enum CampoTotais;
    // Without "METODO_C" the consignee's name goes on row 26 but DIVERSOS on row 27. The block is
    // const and shared, so a variant has to work on a copy.
    static const BlocoTotais bloco{PalavraKuvest, false, {
        {Notas, {23, 32}, {23, 24}},         {Serie, {23, 60}, {23, 44}},
        {Peso, {23, 76}, {23, 66}},          {Quantidade, {23, 97}, {23, 87}},
        {Graus, {23, 113}, {23, 103}},
        {PontoEmbarque, {}, {26, 31}},       {Remetente, {}, {26, 95}},        {Embarcador, {}, {28, 97}},
        Ambos(CidadeEmpresa, 26, 37),        Ambos(NomeEmpresa, 26, 103),
        {Cliente, {27, 33}, {27, 25}},
        {ConsignatarioDiversos, {27, 103}, {27, 89}}, {Consignatario, {26, 95}, {27, 99}},
        Ambos(LinhaInspecao, 28, 47),        Ambos(NomeEmpresaInspecao, 28, 103),
        {Transporte, {29, 35}, {29, 28}},    Ambos(TransporteRodoviario, 29, 39),
        Ambos(DestinoDiversos, 29, 96),      {Destino, {29, 96}, {29, 92}},
        {HoraLacre, {30, 47}, {30, 38}},     {NumeroLacre, {30, 100}, {30, 89}},
        {Vias, {31, 87}, {31, 79}},
        {Dia, {34, 94}, {34, 87}},           {Mes, {34, 106}, {34, 97}},       {Ano, {34, 135}, {34, 122}},
    }};
    return bloco;
}

// The KUVEST transit guide: the generic block; with "METODO_C" it moves up
// and prints the establishment of origin and the town.
const BlocoTotais &BlocoGuiaTransitoKuvest()
{
    using enum CampoTotais;
    // Without "METODO_C" the places equal those of the generic block. With it row 23 stays, the
    // rows below sit two higher than the generic ones (the seal number one, 30 to 29), and
    // CidadeEmpresa gives way to the town on the date line.
    static const BlocoTotais bloco{PalavraKuvest, false, {
        {Notas, {23, 32}, {23, 24}},         {Serie, {23, 60}, {23, 44}},
        {Peso, {23, 76}, {23, 66}},          {Quantidade, {23, 97}, {23, 87}},
        {Graus, {23, 113}, {23, 103}},
        {PontoEmbarque, {}, {24, 31}},       {Remetente, {}, {24, 95}},        {Embarcador, {}, {26, 97}},
        {CidadeEmpresa, {26, 37}, {}},       {NomeEmpresa, {26, 103}, {24, 103}},
        {Cliente, {27, 33}, {25, 25}},
        {ConsignatarioDiversos, {27, 103}, {25, 89}}, {Consignatario, {26, 95}, {25, 99}},
        {Origem, {}, {26, 25}},
        {LinhaInspecao, {28, 47}, {26, 47}}, {NomeEmpresaInspecao, {28, 103}, {26, 103}},
        {Transporte, {29, 35}, {27, 28}},    {TransporteRodoviario, {29, 39}, {27, 39}},
        {DestinoDiversos, {29, 96}, {27, 96}}, {Destino, {29, 96}, {27, 92}},
        {HoraLacre, {30, 47}, {28, 38}},     {NumeroLacre, {30, 100}, {29, 89}},
        {Vias, {31, 87}, {29, 79}},
        {Cidade, {}, {32, 55}},
        {Dia, {34, 94}, {32, 87}},           {Mes, {34, 106}, {32, 97}},       {Ano, {34, 135}, {32, 122}},
    }};
    return bloco;
}

// The KUVEST transit guide of the Tremovaldus plant: one place per field,
// "METODO_C" or not; the town on the date line and the year also in two
// digits.
const BlocoTotais &BlocoGuiaTransitoKuvestTremovaldus()
{
    using enum CampoTotais;
    // Fields with opposite conditions share a place, such as LinhaInspecao and Origem at row 28,
    // column 31, so a change to the form has to move both.
    static const BlocoTotais bloco{PalavraKuvest, false, {
        Ambos(Notas, 24, 32),                Ambos(Serie, 24, 60),             Ambos(Peso, 24, 76),
        Ambos(Quantidade, 24, 97),           Ambos(Graus, 24, 113),
        Ambos(PontoEmbarque, 26, 31),        Ambos(Consignatario, 26, 95),     Ambos(ConsignatarioDiversos, 26, 95),
        Ambos(Cliente, 27, 33),              Ambos(Remetente, 27, 95),
        Ambos(Embarcador, 28, 95),           Ambos(LinhaInspecao, 28, 31),     Ambos(Origem, 28, 31),
        Ambos(Transporte, 29, 35),           Ambos(TransporteRodoviario, 29, 35),
        Ambos(Destino, 29, 95),              Ambos(DestinoDiversos, 29, 95),
        Ambos(HoraLacre, 30, 47),            Ambos(NumeroLacre, 30, 95),       Ambos(Vias, 31, 87),
        Ambos(Cidade, 34, 60),               Ambos(Dia, 34, 90),               Ambos(Mes, 34, 96),
        Ambos(Ano, 34, 114),                 Ambos(AnoCurto, 34, 124),
    }};
    return bloco;
}

// The KES TROVA certificate and transit guide: lower on the form, no weight
// or quantity, the same places with "METODO_C" or not.
const BlocoTotais &BlocoKesTrova()
{
    using enum CampoTotais;
    // The customer word is empty because the list has no Cliente field.
    static const BlocoTotais bloco{QString(), false, {
        Ambos(Notas, 38, 32),                Ambos(Serie, 38, 60),             Ambos(Graus, 38, 113),
        Ambos(PontoEmbarque, 41, 31),        Ambos(Remetente, 41, 95),
        Ambos(Consignatario, 42, 95),        Ambos(ConsignatarioDiversos, 42, 95),
        Ambos(Origem, 43, 31),               Ambos(LinhaInspecao, 43, 31),     Ambos(NomeEmpresaInspecao, 43, 80),
        Ambos(Embarcador, 43, 120),
        Ambos(Transporte, 44, 35),           Ambos(TransporteRodoviario, 44, 35),
        Ambos(Destino, 44, 95),              Ambos(DestinoDiversos, 44, 95),
        Ambos(HoraLacre, 45, 47),            Ambos(NumeroLacre, 46, 47),       Ambos(Vias, 47, 47),
        Ambos(Cidade, 51, 60),               Ambos(Dia, 51, 90),               Ambos(Mes, 51, 96),
        Ambos(Ano, 51, 120),
    }};
    return bloco;
}

} // namespace

void ImprimeTotaisCertificadoSanitario(ImpressaoInspecao &p) { ImprimeBloco(p, BlocoCertificadoSanitario()); }

void ImprimeTotaisCertificadoSanitarioKesTrova(ImpressaoInspecao &p) { ImprimeBloco(p, BlocoKesTrova()); }

// Shares its block with the certificate, so a change to BlocoKesTrova moves both forms.
void ImprimeTotaisGuiaTransitoKesTrova(ImpressaoInspecao &p) { ImprimeBloco(p, BlocoKesTrova()); }

void ImprimeTotaisGuiaTransitoKuvest(ImpressaoInspecao &p) { ImprimeBloco(p, BlocoGuiaTransitoKuvest()); }

void ImprimeTotaisGuiaTransitoKuvestTremovaldus(ImpressaoInspecao &p) { ImprimeBloco(p, BlocoGuiaTransitoKuvestTremovaldus()); }

void ImprimeTotaisGuiaTransitoPelmarint(ImpressaoInspecao &p)
{
    // The generic block one row lower, the customer line "PELMARINT" with
    // its plant's inspection number, and the invoice's issue date.
    BlocoTotais bloco = BlocoCertificadoSanitario();
    // bloco is a local copy, so the shared generic block keeps its own customer word for the
    // certificate.
    bloco.cliente = QStringLiteral("PELMARINT ") + p.InspecaoCliente;
    bloco.dataEmissao = true;
    // Row 0 has to be skipped, because adding one would turn "not printed" into row 1, column 0.
    // Notas goes from row 23 to 24, while PontoEmbarque stays off without "METODO_C" and goes from
    // 26 to 27 with it.
    for (CampoBloco &c : bloco.campos)
        for (Posicao *onde : {&c.normal, &c.metodoC})
            if (onde->linha)
                ++onde->linha;
    ImprimeBloco(p, bloco);
}

// Swaps each line-break character for one blank, so the length is kept: A, CR, LF, B becomes A,
// two blanks, B, still four characters.
QString RemoveChar(const QString &Line)
{
    QString linha = Line;
    for (QChar &c : linha)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return linha;
}

const std::map<QString, RotinaImpressaoInspecao> &RotinasImpressaoInspecao() { return Tabela(); }

// Trims the name as the lookup does, so surrounding blanks don't matter; registering a name again
// replaces its routine. One registered under an empty name isn't run, since an empty layout is
// refused.
void RegistraRotinaImpressaoInspecao(const QString &nome, RotinaImpressaoInspecao rotina)
{
    Tabela()[nome.trimmed()] = std::move(rotina);
}

void RemoveRotinaImpressaoInspecao(const QString &nome) { Tabela().erase(nome.trimmed()); }

// Returns the result of closing the job, or nothing when there is no routine or the run is a
// preview. Geometry tables and routines are independent: a layout listed only in the tables still
// ends in the error message, and a registered one missing from them runs with the presets.
std::optional<RawJobResult> ExecutaImpressaoInspecao(DocumentoInspecao tipo, const QString &layout,
                                                     ImpressaoInspecao &impressao,
                                                     const std::function<int()> &flagComestivel,
                                                     const std::function<void()> &visualiza)
{
    MatrixPrinter &impressora = impressao.Impressora;
    const GeometriaInspecao g = GeometriaDocumentoInspecao(tipo, layout, impressora.pageSetup(), flagComestivel);
    // Left untouched for layouts that don't ask for the flag; it has to be set before the routine
    // runs so that the routine can read it.
    if (g.comestivel)
        impressao.layout_comestivel = *g.comestivel;
    impressora.setPageSetup(g.setup);
    impressora.open(tipo == DocumentoInspecao::GuiaTransito ? QStringLiteral("Guia Trânsito")
                                                             : QStringLiteral("Certificado Sanitário"));
    const auto rotina = Tabela().find(layout.trimmed());
    if (layout.trimmed().isEmpty() || rotina == Tabela().end()) {
        // Nothing was written: the job ends without feeding a blank form.
        impressora.abort();
        Dialogs::MessageDlg(MensagemSemRotinaInspecao(tipo), MsgDlgType::Error, mbOK);
        return std::nullopt;
    }
    // The preview runs after the routine has written its output and before the abort below drops
    // it. An exception from either one aborts the job and goes on to the caller.
    try {
        rotina->second(impressao);
        if (visualiza)
            visualiza();
    } catch (...) {
        impressora.abort();
        throw;
    }
    // A previewed job is dropped instead of closed, so printing takes another call without
    // visualiza.
    if (visualiza) {
        impressora.abort();
        return std::nullopt;
    }
    return impressora.close();
}
