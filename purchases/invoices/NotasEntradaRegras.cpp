/*
 * Makes the decisions of the purchase-invoice windows as plain functions: values go in, and a
 * colour, a code, a text or a set of visibility flags comes out, with no query or widget touched.
 * The largest, DecideAbas, lets abasDaOrigem choose an item tab from the origin and then, when a
 * category is given, overrides that choice with the category's flags. The order of its blocks
 * matters, since later ones read flags that earlier ones settled. No result depends on an earlier
 * call.
 */
#include "purchases/invoices/NotasEntradaRegras.h"

#include <utility>

CorDaNota CorDaSituacao(const QString &Situacao, bool DivergenciaBaixada)
{
    // The order of the tests settles overlaps: 'C' with DivergenciaBaixada true gives Fechada, not
    // Cancelada, because the write-off is looked at first.
    if (Situacao == QLatin1String("F") || DivergenciaBaixada)
        return CorDaNota::Fechada;
    if (Situacao == QLatin1String("C"))
        return CorDaNota::Cancelada;
    if (Situacao == QLatin1String("R"))
        return CorDaNota::Denegada;
    return CorDaNota::Normal;
}

QColor CorPeloNome(const QString &Nome)
{
    // Built on the first call and searched in order. Case is ignored, so "CLRED" finds clRed.
    static const std::pair<const char *, QColor> cores[] = {
        {"clBlack", QColor(0, 0, 0)},        {"clMaroon", QColor(128, 0, 0)},  {"clGreen", QColor(0, 128, 0)},
        {"clOlive", QColor(128, 128, 0)},    {"clNavy", QColor(0, 0, 128)},    {"clPurple", QColor(128, 0, 128)},
        {"clTeal", QColor(0, 128, 128)},     {"clGray", QColor(128, 128, 128)}, {"clSilver", QColor(192, 192, 192)},
        {"clRed", QColor(255, 0, 0)},        {"clLime", QColor(0, 255, 0)},    {"clYellow", QColor(255, 255, 0)},
        {"clBlue", QColor(0, 0, 255)},       {"clFuchsia", QColor(255, 0, 255)}, {"clAqua", QColor(0, 255, 255)},
        {"clWhite", QColor(255, 255, 255)},  {"clWindowText", QColor(0, 0, 0)}};
    for (const auto &[nome, cor] : cores)
        if (Nome.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return cor;
    return QColor(0, 0, 0);
}

QString TipoFreteDoCodigo(int Codigo)
{
    if (Codigo == 0)
        return QStringLiteral("C");
    if (Codigo == 1)
        return QStringLiteral("F");
    return QString::number(Codigo);
}

bool TodasModalidadesFrete(const QString &VersaoXml)
{
    // Only the first character after trimming counts: "4.00" reads as 4 and gives true, "3.10"
    // reads as 3 and gives false. Empty text or a leading letter makes toInt fail, which also
    // gives false.
    const QString primeiro = VersaoXml.trimmed().left(1);
    bool ok = false;
    const int versao = primeiro.toInt(&ok);
    return ok && versao > 3;
}

std::optional<QString> TextoAuditoriaNumero(qint64 Antigo, qint64 Novo, const QString &Usuario, const QDate &Data)
{
    if (Antigo == Novo)
        return std::nullopt;
    // User and date go in through one arg call, which replaces both markers in a single pass; a
    // user name containing "%4" is therefore not mistaken for the date's marker.
    return QStringLiteral("(Alteração) Numero Antigo da Nota: %1 - Numero Novo da Nota: %2 - Usuário: %3 - Data: %4")
        .arg(Antigo)
        .arg(Novo)
        .arg(Usuario, Data.toString(QStringLiteral("dd/MM/yyyy")));
}

namespace {

bool deProdutor(QChar origem) { return origem == u'F' || origem == u'E'; }

// The item tabs as the show sets them from the origin.
void abasDaOrigem(const ContextoAbas &c, AbasNota &a)
{
    // A customer return is settled before the origin is looked at, so it gets TabSheet4 whatever
    // the origin letter is.
    if (c.DevolucaoCliente) {
        a.TabSheet4 = true;
        return;
    }
    if (!deProdutor(c.Origem)) {
        a.TabSheet2 = true;
        a.GroupBox2 = true;
        a.PnlComplemento = true;
        return;
    }
    a.TabSheet8 = c.Automatica;
    a.TabSheet7 = !c.Automatica;
}

} // namespace

AbasNota DecideAbas(const ContextoAbas &c)
{
    AbasNota a;
    abasDaOrigem(c, a);
    a.Cliente = c.DevolucaoCliente;
    a.PnlTransportadora = false;
    // Undoes what abasDaOrigem put in GroupBox2, so a result without a category has that group
    // hidden.
    a.GroupBox2 = false;
    if (!c.Categoria)
        return a;
    const FlagsCategoria &f = *c.Categoria;
    a.AbasDaCategoria = true;
    const bool produtor = deProdutor(c.Origem);

    // Item tab.
    if (c.DevolucaoCliente) {
        a.TabSheet2 = a.TabSheet7 = a.TabSheet8 = false;
        a.TabSheet4 = true;
    } else if (f.Estoque != 1 && f.NotaComplemento != 1) {
        // Clears TabSheet2 alone: a TabSheet7 or TabSheet8 chosen by abasDaOrigem for origin 'F'
        // or 'E' stays.
        a.TabSheet2 = false;
    } else if (!produtor) {
        a.TabSheet2 = true;
    } else {
        a.TabSheet2 = false;
        a.TabSheet8 = c.Automatica;
        a.TabSheet7 = !c.Automatica;
    }

    // Complement and transport.
    a.GroupBox2 = true;
    a.PnlComplemento = false;
    if (!produtor) {
        // Example: with Importacao 0 and Registro88 1, origin 'M' keeps the transport panel, while
        // origin 'D' hides the group and asks for its fields to be cleared.
        if (f.Importacao != 1 && !(f.Registro88 == 1 && c.Origem == u'M')) {
            a.GroupBox2 = false;
            a.LimpaTransporte = true;
        } else {
            a.PnlTransportadora = a.Transportadora = a.ModalidadeTransporte = a.TransporteEditavel = true;
            a.PnlComplemento = true;
            a.OrdemCompraGado = f.Importacao != 1;
        }
    } else {
        a.GroupBox2 = a.PnlTransportadora = a.Transportadora = true;
    }
    // A freight category brings the panel back when the rules above left it hidden, but with its
    // inner boxes off. A LimpaTransporte set above stays set.
    if (f.Frete == 1 && !a.PnlTransportadora) {
        a.GroupBox2 = a.PnlTransportadora = true;
        a.Transportadora = a.ModalidadeTransporte = a.TransporteEditavel = false;
    }

    // Taxes tab.
    a.TabSheet3 = f.LivroFiscal != 0 || f.ContaDebito != 0;
    if (a.TabSheet3) {
        a.GrIcmsIpi = f.LivroFiscal == 1;
        a.GrIcmsIpiAlto = a.GrIcmsIpi && ((f.ContaDebito == 1 && c.Origem == u'M') || produtor || c.DevolucaoCliente);
        a.GrOutrosImpostos = f.ContaDebito == 1 || produtor || c.DevolucaoCliente;
    }

    a.PnlEmpenhoOculto = c.UtilizaObjetoCustoEntrada && f.ObjetoCustoItem == 1;
    a.Cliente = c.DevolucaoCliente || f.Devolucao == 1;

    // Service tab.
    if ((f.Servicos == 1 && !a.TabSheet7 && !a.TabSheet8) ||
        (f.Frete == 1 && !a.TabSheet4 && !a.TabSheet7 && !a.TabSheet8)) {
        // Decided last because the condition reads TabSheet4, TabSheet7 and TabSheet8 as the item
        // block left them. The service tab replaces TabSheet2.
        a.TabSheet10 = true;
        a.TabSheet2 = false;
    } else {
        a.TabSheet10 = false;
    }
    return a;
}

ConsultaNcm ClassificaNcm(const QString &Ncm)
{
    // The text is tested as it stands, without trimming: "99000000" is accepted, "01012100" is
    // looked up.
    if (Ncm.isEmpty())
        return ConsultaNcm::Recusado;
    return Ncm.startsWith(QLatin1String("99")) ? ConsultaNcm::Aceito : ConsultaNcm::Consultar;
}

bool ModeloEnergiaEletrica(const QString &Codigo)
{
    return Codigo == QLatin1String("06") || Codigo == QLatin1String("28") || Codigo == QLatin1String("29");
}

// With a parameter of 2, a null or 0 on the invoice gives true and a 3 gives false; a parameter of
// 0 gives false in each case.
bool PadraoEnergia(std::optional<int> DaNota, int DoParametro) { return DaNota.value_or(0) == 0 && DoParametro > 0; }
