#include "fiscaldocs/windows/RegrasJanelasEdoc.h"

#include "platform/net/HttpClient.h"
#include "platform/types/Exception.h"
#include "testsupport/StandInGateway.h"

#include <gtest/gtest.h>

namespace {

TEST(CorrecaoCCe, TheSanitiserTable)
{
    // Both columns are UTF-8 bytes and go through fromUtf8 below; read as Latin-1, an accented
    // letter such as "Á" would become two characters and the comparison would lose its meaning.
    const struct {
        const char *texto;
        const char *esperado;
    } casos[] = {
        {"Peso bruto\r\ncorreto", "Peso bruto  correto"},     // two lines: two blanks, no line feed
        {"Peso bruto\ncorreto", "Peso bruto  correto"},       // as a Qt memo gives them
        {"D'Ávila Comércio", "DÁvila Comércio"},              // an apostrophe dropped, accents kept
        {"çç e Çç", "cç e Cç"},                               // only the first of each folded
        {"a&b=c+d%e", "a&b=c+d%e"},                           // kept marks
        {"tab\tbarra\\fim", "tabbarrafim"},                  // tab and backslash dropped
        {"<>!@#$%¨&*()_-+={}[]?;:,.|/\"~^´`", "<>!@#$%¨&*()_-+={}[]?;:,.|/\"~^´`"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(removeCaracteresEnter(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(CorrecaoCCe, EventFieldsAreEncodedAndDecodeBack)
{
    // The 2 is the event sequence and comes back as SeqEvento=2. The last argument, the time zone,
    // is empty on purpose.
    const auto campos = CamposEventoCCe(u"35261211222333000181550010000047211000047218"_qs, u"2026-12-18T10:22:05"_qs,
                                        u"35"_qs, 2, u"a&b=c+d%e"_qs, QString());
    QStringList nomes;
    for (const auto &c : campos)
        nomes << c.first;
    // The empty time zone is left out; "arquivo" holds every line.
    EXPECT_EQ(nomes, (QStringList{u"DOCUMENTO"_qs, u"chavenota"_qs, u"dhEvento"_qs, u"orgao"_qs, u"SeqEvento"_qs,
                                  u"correcao"_qs, u"lote"_qs, u"arquivo"_qs}));
    // "arquivo" repeats the fields before it as name=value lines joined by CR LF, with no line
    // break after the last and the correction left unencoded. The lote value 0 is not passed in by
    // the caller.
    EXPECT_EQ(campos.last().second, u"DOCUMENTO=CCE\r\nchavenota=35261211222333000181550010000047211000047218\r\n"
                                    "dhEvento=2026-12-18T10:22:05\r\norgao=35\r\nSeqEvento=2\r\ncorrecao=a&b=c+d%e\r\nlote=0"_qs);
    // What the gateway client posts: every value encoded, so "&", "=", "+"
    // and "%" of the correction arrive as text.
    QStringList pares;
    for (const auto &[nome, valor] : campos)
        pares << EncodeUrlValueKeepingMarks(nome) + u'=' + EncodeUrlValueKeepingMarks(valor);
    const auto lidos = StandInGateway::DecodificaFormulario(pares.join(u'&').toLatin1());
    // A wrongly split "&" would change the count, and the fatal check stops the test before at(5)
    // could read past the end.
    ASSERT_EQ(lidos.size(), campos.size());
    // Index 5 is "correcao", the sixth name in the list above.
    EXPECT_EQ(lidos.at(5).second, u"a&b=c+d%e"_qs);
    // The hardest value to carry: it holds line breaks as well as "=" and "&".
    EXPECT_EQ(lidos.last().second, campos.last().second);
}

TEST(EventosNFe, EveryLineThatCarriesAnEventIsRead)
{
    // Field order is handle, date and time, type, protocol, situation, reason, XML. Only the day
    // of the time stamp is kept, and the CDATA wrapper is removed from the XML.
    const QString e1 = u"101|2023-07-14T10:22:05-03:00|Autorizacao|135230000000001|AUTORIZADA|Autorizado o uso|<![CDATA[<a>1</a>]]>"_qs;
    const QString e2 = u"102|2023-07-15T08:00:00-03:00|Carta de Correcao||REGISTRADO|Evento registrado|<b/>"_qs;
    // The line ends with the delimiter, so the XML field is present but empty and must be read as
    // an empty text.
    const QString e3 = u"103|2023-07-16T09:00:00-03:00|Cancelamento|135230000000003|CANCELADA|Cancelamento homologado|"_qs;
    // Events on lines 1, 3 and 5 with other lines between, and on lines 1 to 3 one after the other.
    for (const QString &resposta : {e1 + u"\r\n\r\n"_qs + e2 + u"\r\n\r\n"_qs + e3, e1 + u"\r\n"_qs + e2 + u"\r\n"_qs + e3}) {
        const QList<EventoNFe> ev = LeEventosNFe(resposta, u"|"_qs);
        ASSERT_EQ(ev.size(), 3);
        EXPECT_EQ(ev.at(0).handle, 101);
        EXPECT_EQ(ev.at(0).data, QDate(2023, 7, 14));
        EXPECT_EQ(ev.at(0).xml, "<a>1</a>");
        // The empty protocol keeps its place: the situation stays the situation.
        EXPECT_EQ(ev.at(1).protocolo, "");
        EXPECT_EQ(ev.at(1).situacao, "REGISTRADO");
        EXPECT_EQ(ev.at(1).motivo, "Evento registrado");
        EXPECT_EQ(ev.at(2).tipo, "Cancelamento");
        EXPECT_EQ(ev.at(2).xml, "");
    }
    // An XML that goes on over a second line stays with its event.
    const QList<EventoNFe> longo = LeEventosNFe(u"7|2023-07-14T00:00:00|T|P|S|M|<![CDATA[<a>\r\n</a>]]>"_qs, u"|"_qs);
    ASSERT_EQ(longo.size(), 1);
    // The CR LF inside the XML comes back as a single line feed, so the text is not byte for byte
    // what was received.
    EXPECT_EQ(longo.at(0).xml, "<a>\n</a>");
    // A double-quoted field keeps the delimiter inside it.
    EXPECT_EQ(CamposDaLinhaEvento(u"1|\"a|b\"||c"_qs, u'|'), (QStringList{u"1"_qs, u"a|b"_qs, u""_qs, u"c"_qs}));
    // What does not convert ends the reading.
    EXPECT_THROW(LeEventosNFe(u"x|2023-07-14|T|P|S|M|"_qs, u"|"_qs), Exception);
    // The handle 1 converts here, but the day-first date does not; the case before it fails on the
    // handle "x".
    EXPECT_THROW(LeEventosNFe(u"1|14/07/2023|T|P|S|M|"_qs, u"|"_qs), Exception);
}

TEST(Inutilizacao, ChecksInTheirOrder)
{
    const QString motivo15 = u"123456789012345"_qs;
    // Each row gets past the checks of the rows before it and trips the next one, which pins the
    // order. A null mensagem marks a row that must pass.
    const struct {
        const char *serie, *inicial, *final_;
        QString motivo;
        const char *mensagem;
        bool aviso;
    } casos[] = {
        {"", "", "", QString(), "O Campo faixa inicial deve ser preenchido!", false},
        {"", "10", "", QString(), "O Campo faixa final deve ser preenchido!", false},
        {"", "10", "12", QString(), "O Campo Série deve ser preenchido!", false},
        {"1", "12", "10", QString(), "O campo faixa inicial não pode ser maior que o campo faixa final!", true},
        {"1", "10", "12", u"12345678901234"_qs, "O Campo motivo deve ser preenchido e ter mais de 15 caracteres!", false},
        {"1", "10", "10", motivo15, nullptr, false}, // one number and 15 characters pass
    };
    for (const auto &c : casos) {
        // A fresh refusal for each row, so a message left by an earlier row cannot satisfy a later
        // one.
        RecusaInutilizacao r;
        const bool passa = VerificaInutilizacao(QString::fromLatin1(c.serie), QString::fromLatin1(c.inicial),
                                                QString::fromLatin1(c.final_), c.motivo, r);
        EXPECT_EQ(passa, c.mensagem == nullptr) << c.inicial;
        if (c.mensagem) {
            EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
            // Only the reversed range, 12 to 10, is expected as a warning; the other refusals have
            // the flag false.
            EXPECT_EQ(r.aviso, c.aviso);
        }
    }
}

TEST(Inutilizacao, AcceptedAndRefusedMessages)
{
    // The blank before the protocol and the closing ";" are dropped, and the message is just the
    // part after the comma.
    const auto [protocolo, mensagem] = LeRetornoInutilizacao(u" 135260088001|102|Inutilizacao homologada, Faixa 10 a 12;"_qs);
    EXPECT_EQ(protocolo, "135260088001");
    EXPECT_EQ(mensagem, "Faixa 10 a 12");
    // Here the text after the last comma is kept with its leading blank, unlike the accepted
    // message above.
    EXPECT_EQ(MensagemRecusaInutilizacao(u"0|241|REJEICAO, Rejeicao: numero usado, Serie 1 faixa 10-12"_qs),
              " Serie 1 faixa 10-12");
    // With no comma to cut at, the whole text is the message.
    EXPECT_EQ(MensagemRecusaInutilizacao(u"sem virgula"_qs), "sem virgula");
}

TEST(CadastroSefaz, TheXmlRead)
{
    // Two infCad blocks: the first has an address, the second has no ender element, so both paths
    // are read in one reply.
    const QString xml = uR"(<?xml version="1.0" encoding="UTF-8"?>
<retConsCad versao="2.00" xmlns="http://www.portalfiscal.inf.br/nfe"><infCons><cStat>112</cStat><xMotivo>Consulta cadastro com mais de uma ocorrencia</xMotivo><UF>SP</UF>
<infCad><IE>110042490114</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>0</cSit><xNome>IRMAOS SOUZA &amp; CIA LTDA</xNome><xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO</xRegApur><CNAE>4623108</CNAE>
<ender><xLgr>AV PAULISTA</xLgr><nro>1000</nro><xCpl>CJ 12</xCpl><xBairro>BELA VISTA</xBairro><cMun>3550308</cMun><xMun>-</xMun><CEP>01310100</CEP></ender></infCad>
<infCad><IE>110042490115</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><xNome>B</xNome></infCad></infCons></retConsCad>)"_qs;
    const CadastroLido l = LeCadastroSefaz(xml);
    EXPECT_EQ(l.cStat, "112");
    EXPECT_EQ(l.xMotivo, "Consulta cadastro com mais de uma ocorrencia");
    ASSERT_EQ(l.blocos.size(), 2);
    const TXMLCadastro &a = l.blocos.at(0).dados;
    EXPECT_EQ(a.Nome, "IRMAOS SOUZA & CIA LTDA");
    // Street and complement are joined by a comma; the number 1000 from nro does not appear in
    // this field.
    EXPECT_EQ(a.Endereco, "AV PAULISTA, CJ 12");
    // The city name is passed on as received, even a bare "-"; the city code is kept beside it in
    // the block.
    EXPECT_EQ(a.Cidade, "-");
    EXPECT_EQ(l.blocos.at(0).cMun, "3550308");
    EXPECT_EQ(a.SituacaoCadastro, "0");
    EXPECT_TRUE(l.blocos.at(0).temEndereco);
    EXPECT_FALSE(l.blocos.at(1).temEndereco);
    EXPECT_EQ(l.blocos.at(1).dados.IE, "110042490115");
    // Not XML: no cStat, no data.
    EXPECT_TRUE(LeCadastroSefaz(u"OK|sem xml"_qs).cStat.isEmpty());
    // The hyphen goes in after the fifth digit; an empty code stays empty and does not become a
    // lone hyphen.
    EXPECT_EQ(CepFormatado(u"01310100"_qs), "01310-100");
    EXPECT_EQ(CepFormatado(QString()), "");
    EXPECT_TRUE(RespostaDeErroCadastro(u"EXCEPTION|EspdManNFeException|Falha; servico"_qs));
    // The markers match in either case, and the reason is the third field with its semicolon
    // removed.
    EXPECT_EQ(MotivoDoErroCadastro(u"Exception|espdmannfeexception|Falha; servico"_qs), "Falha servico");
}

} // namespace
