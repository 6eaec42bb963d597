/*
 * Checks the rules that turn the peer's texts into a coupon's state by calling them directly with
 * literal input, with no server and no coupon stored. Most tests walk a table of rows and compare
 * each result with the text or letter expected; the rest state single calls side by side so that
 * neighbours differ in one point. Where a rule rewrites a TRetornoManager in place, a fresh one is
 * built for it. The tests share only constant texts, so they can run in any order.
 */
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/pos/RetornoNFCe.h"
#include "fiscaldocs/pos/TipoNFCe.h"
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

// The rules of the point-of-sale operations as tables: the reply's
// situation, the consult line read by its fields, the authorised texts, the
// contingency of a send, the XML wrapper, the status texts with their
// character counts, the mode codes, the print requests and the disabling.

namespace {

// The description can outvote the situation word: REJEITADA with an invalid CNPJ gives D, while
// REJEITADA with a duplicate number gives P, which keeps the coupon open instead of closing it as
// refused.
TEST(SituacaoRetornoNFCe, PalavrasEPassagemParaProcessamento)
{
    struct Caso {
        const char *situacao;
        const char *descricao;
        // Either a one-letter state or the peer's own word, for the situations that go through
        // untranslated.
        const char *esperada;
    };
    // REGISTRADA and RECEBIDA keep their word, but PENDENTE and "em processamento" become P.
    // INUTILIZADA shares D with a refusal, and an empty pair stays empty instead of turning into
    // P.
    const Caso casos[] = {
        {"AUTORIZADA", "Autorizado o uso da NFC-e", "A"},
        {"autorizada", "", "A"},
        {"CANCELADA", "Cancelamento homologado", "C"},
        {"DENEGADA", "Uso denegado", "G"},
        {"REJEITADA", "Rejeicao: CNPJ do emitente invalido", "D"},
        {"INUTILIZADA", "", "D"},
        {"REGISTRADA", "", "REGISTRADA"},
        {"RECEBIDA", "", "RECEBIDA"},
        {"PENDENTE", "", "P"},
        {"em processamento", "", "P"},
        {"", "", ""},
        // the overrides, in any case
        {"REJEITADA", "Rejeicao: Duplicidade de NF-e", "P"},
        {"REJEITADA", "rejeicao: duplicidade de nf-e", "P"},
        {"REJEITADA", "Uso INDEVIDO", "P"},
        {"REJEITADA", "Rejeicao: Existe NFe ja autorizado com esta numeracao", "P"},
        {"REJEITADA", "Lote em processamento", "P"},
        {"REJEITADA", "InvalidContentType", "P"},
        {"REJEITADA", "Operation timed out after 30000 ms", "P"},
        {"REJEITADA", "NFC-e nao consta na base de dados da SEFAZ", "P"},
        {"REJEITADA", "NFC-e NÃO CONSTA NA BASE DE DADOS DA SEFAZ", "P"},
        {"", "Documento enviado", "P"},
        {"", "Documento ENVIADA", "P"},
        // "NULL": P unless A, C or G
        {"", "Retorno NULL", "P"},
        {"CANCELADA", "Retorno NULL", "C"},
        {"AUTORIZADA", "null", "A"},
        {"DENEGADA", "NULL", "G"},
        {"REJEITADA", "NULL", "P"},
    };
    // The texts must be read as UTF-8: the row with NÃO has to match the rule that also accepts
    // "nao", and read as Latin-1 its à would become two characters. The pair streamed at the end
    // names the failing row, since EXPECT_EQ lets the loop go on.
    for (const Caso &c : casos)
        EXPECT_EQ(SituacaoRetornoNFCe(QString::fromUtf8(c.situacao), QString::fromUtf8(c.descricao)),
                  QString::fromUtf8(c.esperada))
            << c.situacao << " / " << c.descricao;
}

// A coupon's consult line read as the lifecycle reads it for the kind.
LeituraEdoc LeLinha(const QString &linha, TTipoEnvioNFCe tipo, const QString &chave)
{
    // One object supplies the fields asked for, the tab and the limits, so the line passed in must
    // be laid out for the same kind.
    const TipoNFCe t(tipo);
    // The exchange is filled in as answered with status 200, so that what is tested is the reading
    // of the text and not the handling of a failed call.
    TrocaEdoc troca;
    troca.respondeu = true;
    troca.status = 200;
    troca.texto = linha;
    // The pieces between the bars carry no names; the list from camposConsulta tells which piece
    // is which.
    LeituraEdoc l = LeConsulta(troca, QStringLiteral("|"), CamposDaConsulta(t.camposConsulta()), t.aba(), PedidoDoCupom(chave),
                               t.limites());
    // Changes the reading in place and must come after LeConsulta, which produces it. Without this
    // step the tests would miss the kind's own corrections.
    t.ajustaLeitura(l);
    return l;
}

TEST(LeituraNFCe, CamposPelosNomesPedidos)
{
    // The key's 44 digits end in 6, the digit expected below, and contain the number 1201 that the
    // line repeats in a field of its own.
    const QString chave = QStringLiteral("35261211222333000181650010000012011521700016");
    // Thirteen pieces. The eighth and twelfth are empty and must stay: dropping the one after the
    // e-mail would move the date from ninth to eighth place and shift every field behind it.
    const QString linha = QStringLiteral("135260000000001|") + chave + QStringLiteral("|100|Autorizado o uso da NFC-e|AUTORIZADA|1|"
                                                                         "a@b.com||17/12/2026 10:16:02|1201|1||"
                                                                         "<![CDATA[<nfeProc versao=\"4.00\"></nfeProc>]]>");
    const LeituraEdoc lida = LeLinha(linha, TTipoEnvioNFCe::teNFCE, chave);
    EXPECT_TRUE(lida.eh(ClasseResposta::Aceito));
    const TRetornoManager &r = lida.retorno;
    EXPECT_EQ(r.protocolo, QStringLiteral("135260000000001"));
    EXPECT_EQ(r.chaveAcesso, chave);
    // No piece of the line is a lone 6, so this value has to come from the end of the key.
    EXPECT_EQ(r.digitoChaveAcesso, QStringLiteral("6"));
    EXPECT_EQ(r.codigoRetorno, QStringLiteral("100"));
    EXPECT_EQ(r.situacao, QStringLiteral("A"));
    EXPECT_EQ(r.dataAutorizacao, QStringLiteral("17/12/2026 10:16:02"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("1201"));
    // The CDATA wrapper is gone, so what is kept is the bare XML.
    EXPECT_EQ(r.xmlDestinatario, QStringLiteral("<nfeProc versao=\"4.00\"></nfeProc>"));

    // The coupon's NF-e asks for no cstat: the reason is never read as a code.
    const QString semCstat = QStringLiteral("1|") + chave + QStringLiteral("|Rejeicao: Duplicidade|REJEITADA|0||||2|2|");
    // In this layout the reason is the third piece, where the NFC-e line has its code. Reading it
    // with the other kind's fields would put "Rejeicao: Duplicidade" into codigoRetorno.
    const LeituraEdoc duplicada = LeLinha(semCstat, TTipoEnvioNFCe::TeNFE, chave);
    // The line says REJEITADA, yet the duplicate reason makes both the class and the state
    // pending.
    EXPECT_TRUE(duplicada.eh(ClasseResposta::Pendente));
    const TRetornoManager &n = duplicada.retorno;
    EXPECT_TRUE(n.codigoRetorno.isEmpty());
    EXPECT_EQ(n.descricaoRetorno, QStringLiteral("Rejeicao: Duplicidade"));
    EXPECT_EQ(n.situacao, QStringLiteral("P"));
}

// The texts for an authorised document depend on the code and the kind together.
TEST(LeituraNFCe, AutorizadoPorCodigoEForaDoPrazo)
{
    struct Caso {
        const char *codigo;
        const char *descricao;
        TTipoEnvioNFCe tipo;
        const char *esperada;
    };
    // Code 150 adds the late wording for the NFC-e only; the NF-e gets its plain text. With an
    // empty code, a description of "100" counts as the code. Code 204 is no authorisation, so its
    // description stays as it came.
    const Caso casos[] = {
        {"100", "Autorizado", TTipoEnvioNFCe::teNFCE, "Autorizado o uso da NFCe"},
        {"150", "Autorizado fora de prazo", TTipoEnvioNFCe::teNFCE, "Autorizado o uso da NFCe, Autorização Fora Do Prazo"},
        {"", "100", TTipoEnvioNFCe::teNFCE, "Autorizado o uso da NFCe"},
        {"150", "x", TTipoEnvioNFCe::TeNFE, "Autorizado o uso da NFe"},
        {"204", "Rejeicao: Duplicidade", TTipoEnvioNFCe::teNFCE, "Rejeicao: Duplicidade"},
    };
    for (const Caso &c : casos) {
        TRetornoManager r;
        r.codigoRetorno = QString::fromLatin1(c.codigo);
        r.descricaoRetorno = QString::fromUtf8(c.descricao);
        // Overwrites descricaoRetorno in the object it is given, hence a new one for each row.
        DescricaoAutorizacaoNFCe(r, c.tipo);
        EXPECT_EQ(r.descricaoRetorno, QString::fromUtf8(c.esperada)) << c.codigo;
    }
}

TEST(ContingenciaNFCe, RegistroEOQueMuda)
{
    // For FS-DA the word "registrada" is accepted in lower case together with 999; the next call
    // has the word with code 100 and is refused, so the word alone is not enough.
    EXPECT_TRUE(ContingenciaDoEnvioNFCe(QStringLiteral("FS-DA"), QStringLiteral("x|999|registrada")));
    EXPECT_FALSE(ContingenciaDoEnvioNFCe(QStringLiteral("FS-DA"), QStringLiteral("x|100|REGISTRADA")));
    EXPECT_TRUE(ContingenciaDoEnvioNFCe(QStringLiteral("DPEC"), QStringLiteral("DPEC 124 recebido")));
    EXPECT_TRUE(ContingenciaDoEnvioNFCe(QStringLiteral("OFFLINE"), QStringLiteral("REGISTRADA")));
    EXPECT_FALSE(ContingenciaDoEnvioNFCe(QStringLiteral("OFFLINE"), QStringLiteral("AUTORIZADA")));
    // Spelt FSDA, or naming Offline within a longer text, the mode decides by itself: the reply is
    // empty and the answer is still true.
    EXPECT_TRUE(ContingenciaDoEnvioNFCe(QStringLiteral("FSDA"), QString()));
    EXPECT_TRUE(ContingenciaDoEnvioNFCe(QStringLiteral("Contingencia Offline"), QString()));
    // In normal mode neither the word nor the 999 makes a contingency.
    EXPECT_FALSE(ContingenciaDoEnvioNFCe(QStringLiteral("Normal"), QStringLiteral("REGISTRADA 999")));

    // An A does not survive a contingency send: it goes back to P with the matching texts, so the
    // coupon is not taken as authorised yet.
    TRetornoManager autorizada;
    autorizada.situacao = QStringLiteral("A");
    AplicaContingenciaEnvioNFCe(autorizada, QStringLiteral("FSDA"), TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(autorizada.situacao, QStringLiteral("P"));
    EXPECT_EQ(autorizada.descricaoSituacao, QStringLiteral("Processamento"));
    EXPECT_EQ(autorizada.descricaoRetorno, QStringLiteral("NFCe emitida em Contingência FSDA"));

    // A state of REGISTRADA is left alone and only the description is written, with NFe or NFCe
    // chosen by the kind.
    TRetornoManager registrada;
    registrada.situacao = QStringLiteral("REGISTRADA");
    AplicaContingenciaEnvioNFCe(registrada, QStringLiteral("FSDA"), TTipoEnvioNFCe::TeNFE);
    EXPECT_EQ(registrada.situacao, QStringLiteral("REGISTRADA"));
    EXPECT_EQ(registrada.descricaoRetorno, QStringLiteral("NFe emitida em Contingência FSDA"));

    // Starting from an empty return, OFFLINE gives state R, unlike the P that FSDA gives to an
    // authorised one.
    TRetornoManager offline;
    AplicaContingenciaEnvioNFCe(offline, QStringLiteral("OFFLINE"), TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(offline.situacao, QStringLiteral("R"));
    EXPECT_EQ(offline.descricaoSituacao, QStringLiteral("Em Digitação"));

    // FS-DA fills in the code 999 even when the reply brought none.
    TRetornoManager fsda;
    AplicaContingenciaEnvioNFCe(fsda, QStringLiteral("FS-DA"), TTipoEnvioNFCe::teNFCE);
    EXPECT_EQ(fsda.codigoRetorno, QStringLiteral("999"));
}

TEST(ResultadoDoEnvio, ExceptionNaDescricaoEContingencia)
{
    // State A is not enough: the stand-by exception named in the description keeps the send from
    // counting as issued.
    EXPECT_FALSE(EnvioContaComoEmitido(QStringLiteral("EspdManNFCeStandByException em espera"), QStringLiteral("A"), 1));
    // Written in capitals, EXCEPTION does not hold the send back, so making this check ignore case
    // would change the result.
    EXPECT_TRUE(EnvioContaComoEmitido(QStringLiteral("EXCEPTION em maiúsculas"), QStringLiteral("A"), 1));
    EXPECT_TRUE(EnvioContaComoEmitido(QString(), QStringLiteral("G"), 1));
    // With the same last argument, G counts as issued and D does not.
    EXPECT_FALSE(EnvioContaComoEmitido(QString(), QStringLiteral("D"), 1));
    EXPECT_TRUE(EnvioContaComoEmitido(QString(), QStringLiteral("P"), 9));
    // Unlike the check above, this one accepts the exception's name in lower case.
    EXPECT_TRUE(ErroStandBy(QStringLiteral("espdmannfcestandbyexception")));
    // A refusal for a late emission time opens the way to contingency; a duplicate does not.
    EXPECT_TRUE(RejeicaoLiberaContingencia(QStringLiteral("Rejeicao: Data-Hora de Emissao atrasada")));
    EXPECT_FALSE(RejeicaoLiberaContingencia(QStringLiteral("Rejeicao: Duplicidade")));
}

TEST(XmlRetorno, SemOEnvoltorio)
{
    EXPECT_EQ(LimparXMLRetorno(QStringLiteral("<![CDATA[<nfeProc/>]]>")), QStringLiteral("<nfeProc/>"));
    // The literal holds two backslashes before the word, and that trailing marker must go along
    // with the wrapper.
    EXPECT_EQ(LimparXMLRetorno(QStringLiteral("<![CDATA[<nfeProc/>\\\\linedelimiter]]>")), QStringLiteral("<nfeProc/>"));
    // Text without a wrapper comes back unchanged, so cleaning the same XML twice does no harm.
    EXPECT_EQ(LimparXMLRetorno(QStringLiteral("<nfeProc/>")), QStringLiteral("<nfeProc/>"));
    EXPECT_EQ(LimparXMLRetorno(QStringLiteral("<![cdata[<a/>]]>")), QStringLiteral("<a/>"));
}

// Laid out by hand as the gateway writes them: the NFC-e status takes 8
// characters after SCAN= and 10 after NORMAL=, the NF-e status 17 and 19;
// the NFC-e mode runs up to the normal service's flag line "NORMAL=1|".
const QString StatusNFCe = QStringLiteral("[Status]\r\nAMBIENTE=2 - Homologação|\r\nMODOATUAL=FSDA|\r\nNORMAL=1|\r\n"
                                          "SCAN=107|Serviço SCAN Ativo;\r\nNORMAL=107|Serviço em Operação;\r\n"
                                          "[Estatística]\r\nDOCUMENTOS=3");
// The two blanks after SVC-RS bring it to the eight characters of SEFAZ-SP, so both texts start
// equally far behind their equals sign. Keep the padding when editing, because the reader goes by
// position.
const QString StatusNFe = QStringLiteral("[Status]\r\nAMBIENTE=1 - Produção|\r\nMODOATUAL=SVCRS|\r\n"
                                         "SCAN=SVC-RS  |107|Em Operação SVC;\r\nNORMAL=SEFAZ-SP|107|Serviço Ativo;\r\n"
                                         "[Estatística]");

TEST(StatusNFCe, CadaLeitorComSeuTexto)
{
    // Each value stops before its closing mark: the bar after the environment, the semicolon after
    // the service texts.
    const TStatusNFCe nfce = ValidarStatusNFCe(StatusNFCe);
    EXPECT_EQ(nfce.Ambiente, QStringLiteral("2 - Homologação"));
    EXPECT_EQ(nfce.Modo, 1);
    EXPECT_EQ(nfce.SitScan, QStringLiteral("Serviço SCAN Ativo"));
    EXPECT_EQ(nfce.SitSefaz, QStringLiteral("Serviço em Operação"));

    const TStatusNFCe nfe = ValidarStatusNFeParametros(StatusNFe);
    EXPECT_EQ(nfe.Ambiente, QStringLiteral("1 - Produção"));
    EXPECT_EQ(nfe.Modo, 5);
    EXPECT_EQ(nfe.SitScan, QStringLiteral("Em Operação SVC"));
    EXPECT_EQ(nfe.SitSefaz, QStringLiteral("Serviço Ativo"));

    struct Caso {
        const char *modo;
        int nfce;
        int nfe;
    };
    // SVCAN, EPEC and SVCRS are known only to the NF-e reader, which gives 4, 4 and 5; the NFC-e
    // reader keeps the earlier mode for them. OUTRO is unknown to both.
    const Caso modos[] = {{"Normal", 0, 0}, {"FSDA", 1, 1}, {"FS", 1, 1}, {"DPEC", 2, 2}, {"SCAN", 3, 3},
                          {"SVCAN", 7, 4},  {"EPEC", 7, 4}, {"SVCRS", 7, 5}, {"OUTRO", 7, 7}};
    for (const Caso &c : modos) {
        // No mode word in the table maps to 7, so a 7 in the result shows that the earlier mode
        // was kept and not read from the text.
        TStatusNFCe anterior;
        anterior.Modo = 7;
        const QString modo = QString::fromLatin1(c.modo);
        // replace changes the string it is called on, so each row works on a copy of the shared
        // text. The bar is put back with the new word because it ends the mode's value.
        EXPECT_EQ(ValidarStatusNFCe(QString(StatusNFCe).replace(QStringLiteral("FSDA|"), modo + u'|'), anterior).Modo, c.nfce) << c.modo;
        EXPECT_EQ(ValidarStatusNFeParametros(QString(StatusNFe).replace(QStringLiteral("SVCRS|"), modo + u'|'), anterior).Modo, c.nfe)
            << c.modo;
    }
    // With no earlier status passed, an unknown mode ends up as 0, the same value as Normal.
    EXPECT_EQ(ValidarStatusNFCe(QString(StatusNFCe).replace(QStringLiteral("FSDA|"), QStringLiteral("SVCRS|"))).Modo, 0);
}

TEST(ModoNFCe, CodigosETextos)
{
    // Codes are translated one by one: 1 stays, 5 becomes a word, 9 becomes 10, and 3 has no
    // counterpart and gives an empty text.
    EXPECT_EQ(ModoManagerNFCe(QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(ModoManagerNFCe(QStringLiteral("5")), QStringLiteral("FSDA"));
    EXPECT_EQ(ModoManagerNFCe(QStringLiteral("9")), QStringLiteral("10"));
    EXPECT_EQ(ModoManagerNFCe(QStringLiteral("3")), QString());
    // The mode loses its hyphen here, while the message to the user below keeps it.
    EXPECT_EQ(ModoNFeParametros(QStringLiteral("FS-DA")), QStringLiteral("FSDA"));
    EXPECT_EQ(ModoNFeParametros(QStringLiteral("SVCAN")), QStringLiteral("SVCAN"));
    // The contingency text ends in a carriage return and the normal one does not; both are
    // compared exactly.
    EXPECT_EQ(TextoModoNFeAlterado(QStringLiteral("FS-DA")),
              QStringLiteral("Modo de Emissão alterado com sucesso para Contingência FS-DA\r"));
    EXPECT_EQ(TextoModoNFeAlterado(QStringLiteral("Normal")), QStringLiteral("Modo de Emissão alterado com sucesso para Normal"));
    // The blank piece between the semicolons and the empty one after the last are dropped, leaving
    // two reasons out of four pieces.
    EXPECT_EQ(MotivosContingenciaNFCe(QStringLiteral("Sem internet; ;Queda de energia;")),
              (QStringList{QStringLiteral("Sem internet"), QStringLiteral("Queda de energia")}));
}

TEST(ImpressaoNFCe, MatrizDaFormaEDoTipo)
{
    using P = PedidoImpressaoNFCe;
    const QString chave = QStringLiteral("35261211222333000181650010000012011521700016");
    struct Caso {
        TTipoEnvioNFCe tipo;
        const char *forma;
        const char *impressao;
        const char *impressora;
        P::Metodo metodo;
        // Compared as one joined text, so the order and the letter case of the names count:
        // ChaveNota and chavenota belong to different requests.
        const char *campos; // "name=value&..."
        P::Arquivo arquivo;
    };
    // For the NFC-e, forms E and P send nothing on a first print (I) and only ask on a reprint
    // (R), while L asks both times. SEGUNDA VIA is added to reprints by E and L. An empty printer
    // name drops the Impressora field instead of sending it empty. The NF-e rows get the same PDF
    // request whatever the form.
    const Caso casos[] = {
        {TTipoEnvioNFCe::teNFCE, "E", "I", "EPSON", P::Metodo::Nenhum, "", P::Arquivo::Nenhum},
        {TTipoEnvioNFCe::teNFCE, "P", "I", "", P::Metodo::Nenhum, "", P::Arquivo::Nenhum},
        {TTipoEnvioNFCe::teNFCE, "E", "R", "EPSON TM", P::Metodo::Get,
         "ChaveNota=K&Url=0&ModoImpressao=impressora&Impressora=EPSON TM&quantidade=1&TextoLivre=SEGUNDA VIA",
         P::Arquivo::Nenhum},
        {TTipoEnvioNFCe::teNFCE, "E", "R", "", P::Metodo::Get,
         "ChaveNota=K&Url=0&ModoImpressao=impressora&quantidade=1&TextoLivre=SEGUNDA VIA", P::Arquivo::Nenhum},
        {TTipoEnvioNFCe::teNFCE, "L", "I", "", P::Metodo::Get, "chavenota=K&url=1", P::Arquivo::Imprimir},
        {TTipoEnvioNFCe::teNFCE, "L", "R", "", P::Metodo::Get, "chavenota=K&url=1&TextoLivre=SEGUNDA VIA",
         P::Arquivo::Imprimir},
        {TTipoEnvioNFCe::teNFCE, "P", "R", "", P::Metodo::PostPrintManager,
         "chave=K&Visao=TspdNFCe&sincronizadopm=0&cnpj=11222333000181&grupo=G", P::Arquivo::Nenhum},
        {TTipoEnvioNFCe::TeNFE, "E", "I", "", P::Metodo::Get, "chavenota=K&url=1&ModoImpressao=PDF", P::Arquivo::Abrir},
        {TTipoEnvioNFCe::TeNFE, "P", "R", "", P::Metodo::Get, "chavenota=K&url=1&ModoImpressao=PDF", P::Arquivo::Abrir},
    };
    for (const Caso &c : casos) {
        const P p = PedidoDeImpressaoNFCe(c.tipo, QString::fromLatin1(c.forma), QString::fromLatin1(c.impressao), chave,
                                          QString::fromLatin1(c.impressora), QStringLiteral("11222333000181"),
                                          QStringLiteral("G"));
        // Only a value equal to the whole key is shortened to K, so a cut or altered key would
        // show up as a mismatch.
        QStringList pares;
        for (const auto &[nome, valor] : p.campos)
            pares << nome + u'=' + (valor == chave ? QStringLiteral("K") : valor);
        EXPECT_EQ(p.metodo, c.metodo) << c.forma << c.impressao;
        EXPECT_EQ(pares.join(u'&'), QString::fromLatin1(c.campos)) << c.forma << c.impressao;
        EXPECT_EQ(p.arquivo, c.arquivo) << c.forma << c.impressao;
    }
    // A blank key yields no request, although the NF-e would otherwise ask for its PDF on a first
    // print.
    EXPECT_EQ(PedidoDeImpressaoNFCe(TTipoEnvioNFCe::TeNFE, {}, QStringLiteral("I"), QStringLiteral(" "), {}, {}, {}).metodo,
              P::Metodo::Nenhum);
}

TEST(InutilizacaoNFCe, RespostasExibidas)
{
    // Code 102, a refusal with or without accent and in either case, and an EXCEPTION line are all
    // shown; code 103, a batch merely received, is not.
    EXPECT_TRUE(InutilizacaoExibida(QStringLiteral("135|102|Inutilizacao de numero homologado")));
    EXPECT_TRUE(InutilizacaoExibida(QStringLiteral("|241|REJEICAO: Um numero da faixa ja foi utilizado")));
    EXPECT_TRUE(InutilizacaoExibida(QStringLiteral("|999|Rejeição: x")));
    EXPECT_TRUE(InutilizacaoExibida(QStringLiteral("EXCEPTION|EspdManX|falhou")));
    EXPECT_FALSE(InutilizacaoExibida(QStringLiteral("135|103|Lote recebido")));
    // The message starts at the third piece and runs to the end, so a later bar stays in it: "|x"
    // is kept.
    EXPECT_EQ(MensagemInutilizacao(QStringLiteral("135|102|Inutilizacao de numero homologado|x"), QStringLiteral("|")),
              QStringLiteral("Inutilizacao de numero homologado|x"));
}

// The SAT's cancellation raises when its request never left (nothing then
// changed); any other failure may come after the SAT acted.
TEST(CancelamentoSAT, PedidoQueNaoSaiu)
{
    using K = HttpTransportError::Kind;
    // A refused connection or an unknown host fails before any of the request can be sent.
    EXPECT_TRUE(PedidoNaoSaiu(HttpTransportError(K::ConnectionRefused, QStringLiteral("x"), {})));
    EXPECT_TRUE(PedidoNaoSaiu(HttpTransportError(K::HostNotFound, QStringLiteral("x"), {})));
    // A time-out does not tell whether the request arrived, so it must not be reported as never
    // sent.
    EXPECT_FALSE(PedidoNaoSaiu(HttpTransportError(K::Timeout, QStringLiteral("x"), {})));
    EXPECT_FALSE(PedidoNaoSaiu(HttpTransportError(K::Other, QStringLiteral("x"), {})));
    // An HTTP status is itself an answer, so the request did leave, even if a proxy gave the 504.
    EXPECT_FALSE(PedidoNaoSaiu(HttpStatusError(504, "Gateway Time-out")));
}

} // namespace
