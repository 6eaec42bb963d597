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

const QString GuiaQxrMolt = QStringLiteral("ex_impressao_guia_transito_qxr_molt");
const QString GuiaQelTavorinas = QStringLiteral("ex_impressao_guia_transito_qel_tavorinas");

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

void VerificaDiversos(ImpressaoInspecao &p, const QString &consignatario, const QString &destino)
{
    p.Consignatario_Fim = consignatario;
    p.Destino_Fim = destino;
    if (p.ChecouDiversos)
        return;
    p.ImprimeDiversos = p.Consignatario_Ini != p.Consignatario_Fim && p.Destino_Ini != p.Destino_Fim;
    p.ChecouDiversos = true;
}

void ImprimeTotaisCertificadoSanitario(ImpressaoInspecao &p)
{
    // Columns before "METODO_C" and with it; everything in condensed print
    // but the place-and-date line.
    auto imprime = [&p](int linha, int coluna, int colunaMetodoC, const QString &texto,
                        MatrixStyle estilo = MatrixStyle::C17) {
        p.Impressora.write(linha, (p.MetodoC ? colunaMetodoC : coluna) + p.Col, texto, estilo);
    };
    imprime(23, 32, 24, p.Notas);
    imprime(23, 60, 44, p.Serie);
    imprime(23, 76, 66, FormatFloat(QStringLiteral(",0.000"), p.Total_Peso).rightJustified(15));
    imprime(23, 97, 87, FormatFloat(QStringLiteral(",0.00"), p.Total_Quantidade).rightJustified(10));
    imprime(23, 113, 103, p.Grau1 + QLatin1Char(' ') + p.Grau2);
    if (p.MetodoC) {
        imprime(26, 31, 31, p.PontoEmbarque);
        imprime(26, 95, 95, p.Remetente);
        imprime(28, 97, 97, p.Embarcador);
    }
    if (p.ImprimeDadosEmpresa) {
        imprime(26, 37, 37, p.CidadeEmpresa);
        imprime(26, 103, 103, p.NomeEmpresa);
        imprime(28, 47, 47, p.LinhaInspecaoFederal);
        imprime(28, 103, 103, p.NomeEmpresa);
        imprime(29, 39, 39, QStringLiteral("Rodoviário - ") + p.MeioTransporte);
    } else {
        imprime(29, 35, 28, p.MeioTransporte);
    }
    if (p.ImprimeDiversos) {
        imprime(27, 103, 89, QStringLiteral("DIVERSOS"));
        imprime(29, 96, 96, QStringLiteral("DIVERSOS"));
    } else if (p.MetodoC) {
        imprime(27, 99, 99, p.Consignatario_Ini);
        imprime(29, 92, 92, p.Destino);
    } else {
        imprime(26, 95, 95, p.Consignatario_Ini);
        imprime(29, 96, 96, p.Destino);
    }
    imprime(30, 47, 38, p.HoraLacre);
    imprime(30, 100, 89, p.NumeroLacre);
    imprime(31, 87, 79, QStringLiteral("%1").arg(p.Vias, 2, 10, QLatin1Char('0')));
    const QDate hoje = p.Hoje.toQDate();
    imprime(34, 94, 87, QStringLiteral("%1").arg(hoje.day(), 2, 10, QLatin1Char('0')), MatrixStyle::Normal);
    imprime(34, 106, 97, RetornaMesExtenso(hoje.month()), MatrixStyle::Normal);
    imprime(34, 135, 122, QString::number(hoje.year()), MatrixStyle::Normal);
}

QString RemoveChar(const QString &Line)
{
    QString linha = Line;
    for (QChar &c : linha)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return linha;
}

const std::map<QString, RotinaImpressaoInspecao> &RotinasImpressaoInspecao() { return Tabela(); }

void RegistraRotinaImpressaoInspecao(const QString &nome, RotinaImpressaoInspecao rotina)
{
    Tabela()[nome.trimmed()] = std::move(rotina);
}

void RemoveRotinaImpressaoInspecao(const QString &nome) { Tabela().erase(nome.trimmed()); }

std::optional<RawJobResult> ExecutaImpressaoInspecao(DocumentoInspecao tipo, const QString &layout,
                                                     ImpressaoInspecao &impressao,
                                                     const std::function<int()> &flagComestivel,
                                                     const std::function<void()> &visualiza)
{
    MatrixPrinter &impressora = impressao.Impressora;
    const GeometriaInspecao g = GeometriaDocumentoInspecao(tipo, layout, impressora.pageSetup(), flagComestivel);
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
    try {
        rotina->second(impressao);
        if (visualiza)
            visualiza();
    } catch (...) {
        impressora.abort();
        throw;
    }
    if (visualiza) {
        impressora.abort();
        return std::nullopt;
    }
    return impressora.close();
}
