// Bank heads of the boleto regions: logo or bank name, bank code with its
// digit, payment-place caption and text.
#include "boleto/engine/layouts/bolBoleto5.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace
{

// The general layout's logo boxes per bank; nullptr: the region has none.
struct LogosBanco {
    // Compared with the bank's code as text, so leading zeros count.
    const char *banco;
    const char *regiao[4]; // R1 .. R4
};

// MontarLogosGerais creates the boxes from this table and PreencherCabecalho looks them up from
// it, so the names are used exactly as written, uneven numbering and letter case included. A bank
// that is to show a logo needs a row here and a logo flag in Cabecalhos.
constexpr LogosBanco Logos[] = {
    {"033",
     {"imgNomeBancoEntregaSantander", "imgNomeBancoSantander", "imgNomeBancoSantander2",
      "imgNomeBancoSantander3"}},
    {"246", {"imgNomeBancoEntregaABC", "imgNomeBancoABC", "imgNomeBancoABC2", "imgNomeBancoABC3"}},
    {"212",
     {"imgNomeBancoEntregaOriginal", "imgNomeBancoOriginal", "imgNomeBancoOriginal2",
      "imgNomeBancoOriginal3"}},
    {"399", {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco03"}},
    {"356", {"imgNomeBancoEntregaReal", "imgNomeBancoReal", "imgNomeBancoReal2", "imgNomeBancoReal3"}},
    {"748",
     {"imgNomeBancoEntregaSicredi", "imgNomeBancoSicredi", "imgNomeBancoSicredi2", "imgNomeBancoSicredi3"}},
    {"341", {"imgNomeBancoEntregaItau", "imgNomeBancoItau", "imgNomeBancoItau2", "imgNomeBancoItau3"}},
    {"653",
     {"imgNomeBancoEntregaVoiter", "imgNomeBancoVoiter", "imgNomeBancoVoiter2", "imgNomeBancoVoiter3"}},
    {"707", {nullptr, "imgNomeBancoDaycoval1", "imgNomeBancoDaycoval2", "imgNomeBancoDaycoval3"}},
    {"224", {nullptr, "imgNomeBancoFibra1", "imgNomebancoFibra2", "imgNomeBancoFibra3"}},
    {"756",
     {"imgNomeBancoEntregaSicoob", "imgNomeBancoSicoob", "imgNomeBancoSicoob2", "imgNomeBancoSicoob3"}},
    {"643", {"imgNomeBancoEntregaPine", "imgNomeBancoPine1", "imgNomeBancoPine2", "imgNomeBancoPine3"}},
    {"329", {"imgNomeBancoEntregaQI", "imgNomeBancoQI", "imgNomeBancoQI2", "imgNomeBancoQI3"}},
    {"604",
     {"imgNomeBancoEntregaIndustrial", "imgNomeBancoIndustrial", "imgNomeBancoIndustrial2",
      "imgNomeBancoIndustrial3"}},
    {"457", {"imgNomeBancoEntregaUY3", "imgNomeBancoUY3", "imgNomeBancoUY32", "imgNomeBancoUY33"}},
    {"094",
     {"imgNomeBancoEntregaFinaxis", "imgNomeBancoFinaxis", "imgNomeBancoFinaxis2", "imgNomeBancoFinaxis3"}},
};

// What the head does with the bank-name label.
enum class Rotulo { Mantem, Esvazia, Fonte15Mantem, Fonte15Esvazia, Fonte8Mantem, Fonte10Mantem };

// One row of head rules, with R1 set apart from R2 to R4, which share theirs. The frente flags
// count only where the matching logo flag is set.
struct LinhaCabecalho {
    const char *bancos; // codes separated by blanks; nullptr: any other bank
    bool logoR1, logoR2a4;
    Rotulo rotuloR1, rotuloR2a4;
    bool frenteR1, frenteR2a4; // logo brought in front
};

// Searched from the top, first match wins, so the nullptr row has to stay last: it accepts any
// bank and would hide the rows after it. Bank 033 has an R1 box in Logos, but its row leaves that
// box off and prints the name at 15 points instead.
constexpr LinhaCabecalho Cabecalhos[] = {
    {"033", false, true, Rotulo::Fonte15Mantem, Rotulo::Fonte15Esvazia, false, false},
    {"246", true, true, Rotulo::Esvazia, Rotulo::Fonte15Esvazia, false, false},
    {"212", true, true, Rotulo::Esvazia, Rotulo::Fonte15Esvazia, true, false},
    {"399 356", true, true, Rotulo::Mantem, Rotulo::Mantem, false, false},
    {"341 653", true, true, Rotulo::Esvazia, Rotulo::Esvazia, false, false},
    {"748 756 643 329 604 457 094", true, true, Rotulo::Esvazia, Rotulo::Esvazia, true, true},
    {"707 224", false, true, Rotulo::Esvazia, Rotulo::Esvazia, false, true},
    {"004", false, false, Rotulo::Fonte8Mantem, Rotulo::Fonte8Mantem, false, false},
    {nullptr, false, false, Rotulo::Fonte10Mantem, Rotulo::Fonte10Mantem, false, false},
};

const LinhaCabecalho &LinhaDoBanco(const QString &banco)
{
    // The codes are split at the blanks and compared whole: "356" matches the row "399 356", while
    // a partial code such as "39" matches none and falls to the last row.
    for (const LinhaCabecalho &l : Cabecalhos)
        if (!l.bancos || QString::fromLatin1(l.bancos).split(u' ').contains(banco))
            return l;
    // The nullptr row already ends the loop for any bank; this return gives the function a value
    // on its closing path.
    return Cabecalhos[std::size(Cabecalhos) - 1];
}

int Indice(TbolRegiao r)
{
    return static_cast<int>(r);
}

} // namespace

// The variable and the file are read again on each call, with nothing cached, so filling several
// regions loads the same picture several times.
QImage LogoBancoDaPasta(const QString &ACodigoBanco)
{
    const QString pasta = qEnvironmentVariable("VALTRINO_BOLETO_LOGOS");
    if (pasta.isEmpty())
        return {};
    // Only a bank code names a file: three digits, nothing that reaches
    // another folder.
    static const QRegularExpression Codigo(QStringLiteral("^[0-9]{3}$"));
    if (!Codigo.match(ACodigoBanco).hasMatch())
        return {};
    const QDir dir(pasta);
    // The order is the preference: with both a png and a svg present, the png is used. A file that
    // exists but cannot be decoded does not end the search; the next extension is tried.
    for (const char *extensao : {"png", "jpg", "jpeg", "bmp", "svg"}) {
        const QString arquivo = dir.filePath(ACodigoBanco + u'.' + QLatin1String(extensao));
        if (QFileInfo(arquivo).isFile()) {
            QImageReader leitor(arquivo);
            const QImage imagem = leitor.read();
            if (!imagem.isNull())
                return imagem;
        }
    }
    return {};
}

// A layout without the label and a label that was emptied both give "", and MostrarLogo treats
// them alike.
QString TBoleto::TextoRotuloNomeBanco(TbolRegiao r) const
{
    const QString nome = QStringLiteral("txtNomeBanco") + Sufixo(r);
    return TemControle(nome) ? Rotulo(nome)->caption : QString();
}

// Call it after the head has settled the bank-name label, because its caption decides what the box
// holds. With no picture, bank 341 (label emptied) gets its name in the box, while bank 399 (label
// kept) gets an empty box.
void TBoleto::MostrarLogo(const QString &nome, const TbolTitulo &t, TbolRegiao r)
{
    auto *logo = dynamic_cast<TbolLogoBanco *>(Controle(nome));
    logo->enabled = true;
    // Assigned even when null, so a picture from an earlier fill does not stay in the box.
    logo->picture = LogoBancoDaPasta(t.Cedente.ContaBancaria.Banco.Codigo());
    // Without a picture the box holds the name, unless the label already does.
    logo->nomeEmTipo = TextoRotuloNomeBanco(r).isEmpty() ? t.Cedente.ContaBancaria.Banco.Nome() : QString();
}

void TBoleto::MontarLogosGerais()
{
    // The boxes start disabled; PreencherCabecalho enables the one that the title's bank calls
    // for.
    for (const LogosBanco &l : Logos)
        for (TbolRegiao r :
             {TbolRegiao::Entrega, TbolRegiao::Recibo, TbolRegiao::Registro, TbolRegiao::Compensacao})
            if (l.regiao[Indice(r)])
                NovoLogo(r, QString::fromLatin1(l.regiao[Indice(r)]))->enabled = false;
}

// The steps depend on their order: the label gets the bank's name, the logos are turned off, the
// label rule is applied, and only then is the logo shown, since MostrarLogo reads the label as the
// rule left it.
void TBoleto::PreencherCabecalho(const TbolTitulo &t, TbolRegiao r)
{
    const TbolContaBancaria &conta = t.Cedente.ContaBancaria;
    const QString banco = conta.Banco.Codigo();
    const QString suf = Sufixo(r);
    const bool entrega = r == TbolRegiao::Entrega;

    ReportLabel *nome = Rotulo(QStringLiteral("txtNomeBanco") + suf);
    nome->caption = conta.Banco.Nome();

    // Every logo of the region is blanked, so none of another bank shows through.
    for (const LogosBanco &l : Logos)
        if (l.regiao[Indice(r)])
            Controle(QString::fromLatin1(l.regiao[Indice(r)]))->enabled = false;

    const LinhaCabecalho &linha = LinhaDoBanco(banco);
    switch (entrega ? linha.rotuloR1 : linha.rotuloR2a4) {
    // Before "::" name lookup ignores functions, so Rotulo is the enum here, although the same
    // word calls the method TBoleto::Rotulo above.
    case Rotulo::Mantem:
        break;
    case Rotulo::Esvazia:
        nome->caption.clear();
        break;
    case Rotulo::Fonte15Mantem:
        nome->font.setPointSizeF(15);
        break;
    case Rotulo::Fonte15Esvazia:
        nome->font.setPointSizeF(15);
        nome->caption.clear();
        break;
    case Rotulo::Fonte8Mantem:
        nome->font.setPointSizeF(8);
        break;
    case Rotulo::Fonte10Mantem:
        nome->font.setPointSizeF(10);
        break;
    }
    if (entrega ? linha.logoR1 : linha.logoR2a4) {
        // The row's flag alone is not enough: the bank must also have a box in this region. A bank
        // without one simply gets no logo.
        for (const LogosBanco &l : Logos)
            if (banco == QLatin1String(l.banco) && l.regiao[Indice(r)]) {
                const QString logo = QString::fromLatin1(l.regiao[Indice(r)]);
                MostrarLogo(logo, t, r);
                // Moves the box above the band's other items, for the banks whose row asks for it.
                if (entrega ? linha.frenteR1 : linha.frenteR2a4)
                    Banda(r)->bringToFront(Controle(logo));
            }
    }

    QString legenda;
    if (banco == u"341")
        legenda = QStringLiteral("Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");
    else if (banco == u"399")
        legenda = QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
    else if (banco == u"409")
        legenda = QStringLiteral("Local de Pagamento:   Até o vencimento pagável em qualquer Banco.");
    else if (banco == u"001" || banco == u"329" ||
             (banco == u"237" &&
              (conta.BancoCorrespondente == u"229" || conta.BancoCorrespondente == u"707")))
        legenda = QStringLiteral("Local de Pagamento");
    else
        legenda = QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer Agência ") +
                  nome->caption + u')';
    DefinirTexto(QStringLiteral("lblLocalPagamento") + suf, legenda);

    // Code and digit as the bank gives them, for example "341-" and its digit. The cases below
    // replace the whole text, so for them the value of Digito() is not used; bank 237 changes only
    // with correspondent 229 ("237-2") or 707 ("237-4").
    QString codigo = banco + u'-' + conta.Banco.Digito();
    if (banco == u"237" && conta.BancoCorrespondente == u"229")
        codigo = QStringLiteral("237-2");
    else if (banco == u"237" && conta.BancoCorrespondente == u"707")
        codigo = QStringLiteral("237-4");
    else if (banco == u"094")
        codigo = QStringLiteral("094-1");
    else if (banco == u"748")
        codigo = QStringLiteral("748-X");
    else if (banco == u"329")
        codigo = QStringLiteral("329-8");
    DefinirTexto(QStringLiteral("txtCodigoBanco") + suf, codigo);

    ReportLabel *local = Rotulo(QStringLiteral("txtLocalPagamento") + suf);
    // R1 keeps the font size of its template. In the other regions the size is set on each fill, 7
    // points for bank 001 and 8 for the rest.
    if (!entrega)
        local->font.setPointSizeF(banco == u"001" ? 7 : 8);
    // Bank 409 prints the payment place in the case it was entered; the others print it in
    // capitals.
    local->caption = banco == u"409" ? t.LocalPagamento : t.LocalPagamento.toUpper();
}

void TBoleto::CabecalhoLogoUnico(const TbolTitulo &t, TbolRegiao r, const QString &logo, bool mantemNome,
                                 const QString &legenda, bool localFonte8)
{
    const TbolBanco &banco = t.Cedente.ContaBancaria.Banco;
    const QString suf = Sufixo(r);
    const QString nome = QStringLiteral("txtNomeBanco") + suf;
    // A template built without bank-name labels has no such control, and Rotulo would throw on the
    // missing name. MostrarLogo then finds no label text and sets the name in the box if there is
    // no picture.
    if (TemControle(nome))
        Rotulo(nome)->caption = mantemNome ? banco.Nome() : QString();
    MostrarLogo(logo, t, r);
    if (!legenda.isEmpty())
        DefinirTexto(QStringLiteral("lblLocalPagamento") + suf, legenda);
    // Plain code and digit: the fixed codes of the general head, such as "748-X", are not applied
    // here.
    DefinirTexto(QStringLiteral("txtCodigoBanco") + suf, banco.Codigo() + u'-' + banco.Digito());
    ReportLabel *local = Rotulo(QStringLiteral("txtLocalPagamento") + suf);
    if (localFonte8 && r != TbolRegiao::Entrega)
        local->font.setPointSizeF(8);
    local->caption = t.LocalPagamento.toUpper();
}
