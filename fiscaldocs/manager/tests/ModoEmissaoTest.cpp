/*
 * Feeds literal strings and numbers to free functions and compares what they return, so every
 * expectation here is a rule about text. The functions meet around the emission mode: the
 * gateway's reply is split into parts, a mode name picks a list entry, and an entry's index and
 * text give the emission form or go back to the gateway's spelling. The remaining tests pin the
 * clerk's notices, the certificate warning and single configuration values. Messages are compared
 * whole, so a change of wording, accent or line break fails here.
 */
#include "fiscaldocs/manager/ModoEmissao.h"

#include <gtest/gtest.h>

// The gateway group's rules without window: mode entries, reasons, the status
// text, mode names and notices, the certificate banner.

TEST(ModoEmissao, FormaDaEntrada)
{
    struct Caso {
        int indice;
        QString texto;
        short codigo;
        QString descricao;
    };
    // Index 2 is shared, so the text decides: SVC-AN gives 6 and SVC-RS gives 7. A text it does
    // not know, such as SCAN, falls back to Normal with code 1, as does index -1 with no text.
    const Caso casos[] = {
        {0, u"Normal"_qs, 1, u"Normal"_qs},
        {1, u"FS-DA (Desabilitado)"_qs, 5, u"FS-DA"_qs}, // by position
        {2, u"SVC-AN"_qs, 6, u"SVC-AN"_qs},
        {2, u"SVC-RS"_qs, 7, u"SVC-RS"_qs},
        {3, u"EPEC"_qs, 4, u"EPEC"_qs},
        {2, u"SCAN"_qs, 1, u"Normal"_qs},
        {-1, QString(), 1, u"Normal"_qs},
    };
    for (const Caso &c : casos) {
        const TFormaEmissao f = FormaEmissaoDaEntrada(c.indice, c.texto);
        EXPECT_EQ(f.codigo, c.codigo) << c.texto.toStdString();
        EXPECT_EQ(f.descricao, c.descricao) << c.texto.toStdString();
        // The mapping leaves the reason blank even for contingency forms.
        EXPECT_TRUE(f.MotivoContingencia.isEmpty());
    }
}

TEST(ModoEmissao, MotivosCortadosAparadosSemBrancos)
{
    // Semicolons separate the reasons; spaces inside a reason survive and the order is kept.
    EXPECT_EQ(MotivosContingencia(u" Sefaz fora do ar ; ;Internet indisponível;;  Falha de energia"_qs),
              (QStringList{u"Sefaz fora do ar"_qs, u"Internet indisponível"_qs, u"Falha de energia"_qs}));
    EXPECT_TRUE(MotivosContingencia(QString()).isEmpty());
    EXPECT_TRUE(MotivosContingencia(u" ; "_qs).isEmpty());
}

TEST(ModoEmissao, StatusLidoPelasMarcas)
{
    const QString resposta = u"[Status]\r\nAMBIENTE=2 - Homologação|\r\nMODOATUAL=FSDA|\r\n"
                             "SCAN=107|Serviço em Operação;\r\nNORMAL=108|Serviço Paralisado Momentaneamente;\r\n"
                             "[Estatística]\r\nDOCUMENTOS=3"_qs;
    const StatusGateway s = LeStatusGateway(resposta);
    EXPECT_EQ(s.ambiente, u"2 - Homologação"_qs); // the bar at the end is trimmed away
    EXPECT_EQ(s.modo, u"FSDA"_qs);
    // From "107|Serviço em Operação;" only the words between the bar and the semicolon remain.
    EXPECT_EQ(s.contingencia, u"Serviço em Operação"_qs);
    EXPECT_EQ(s.normal, u"Serviço Paralisado Momentaneamente"_qs);

    // A reply without markers reads as empty parts.
    const StatusGateway vazio = LeStatusGateway(u"OK"_qs);
    EXPECT_TRUE(vazio.ambiente.isEmpty() && vazio.modo.isEmpty() && vazio.normal.isEmpty());
}

TEST(ModoEmissao, EntradaENomeDoModo)
{
    // SVCAN and SVCRS both land on entry 2, so the index alone cannot give the mode back. An
    // unlisted mode gives -1, not entry 0, which would pass for Normal.
    const std::pair<QString, int> entradas[] = {{u"Normal"_qs, 0}, {u"NORMAL"_qs, 0}, {u"FSDA"_qs, 1}, {u"FS"_qs, 1},
                                                {u"SVCAN"_qs, 2}, {u"SVCRS"_qs, 2}, {u"EPEC"_qs, 3}, {u"DPEC"_qs, -1},
                                                {QString(), -1}};
    for (const auto &[modo, entrada] : entradas)
        EXPECT_EQ(EntradaDoModo(modo), entrada) << modo.toStdString();

    EXPECT_EQ(ModoDoGateway(u"FS-DA"_qs), u"FSDA"_qs);
    EXPECT_EQ(ModoDoGateway(u"SVC-AN"_qs), u"SVCAN"_qs);
    EXPECT_EQ(ModoDoGateway(u"SVC-RS"_qs), u"SVCRS"_qs);
    EXPECT_EQ(ModoDoGateway(u"Normal"_qs), u"Normal"_qs);
    EXPECT_EQ(ModoDoGateway(u"EPEC"_qs), u"EPEC"_qs);

    EXPECT_EQ(TextoModoAlterado(u"Normal"_qs), u"Modo de Emissão alterado com sucesso para Normal"_qs);
    EXPECT_EQ(TextoModoAlterado(u"EPEC"_qs),
              u"Modo de Emissão alterado com sucesso para Contingência EPEC\nInforme o Motivo da Contingência."_qs);
    EXPECT_EQ(TextoDocumentosPendentes(3), u"Documentos em Contingência não Autorizados: 3 (Transmitir)"_qs);
}

TEST(ModoEmissao, AvisoDoCertificadoPelosDias)
{
    // The limit is exclusive: 50 days left with a limit of 50 stays silent, 49 warns.
    EXPECT_EQ(TextoVencimentoCertificado(50, 50), QString());
    EXPECT_EQ(TextoVencimentoCertificado(49, 50), u"Faltam 49 Dia(s) para vencer o Certificado Digital!"_qs);
    EXPECT_EQ(TextoVencimentoCertificado(1, 50), u"Faltam 1 Dia(s) para vencer o Certificado Digital!"_qs);
    EXPECT_EQ(TextoVencimentoCertificado(0, 50), u"O Certificado Digital Vence Hoje!"_qs);
    EXPECT_EQ(TextoVencimentoCertificado(-1, 50), u"O Certificado Digital expirou!"_qs);
    EXPECT_EQ(TextoVencimentoCertificado(-400, 50), u"O Certificado Digital expirou!"_qs);
}

TEST(ModoEmissao, ConfiguracaoDoGateway)
{
    EXPECT_EQ(PastaNumeroAutomatico(u"NFCE"_qs), u"nfce"_qs);
    EXPECT_EQ(PastaNumeroAutomatico(u"CTE"_qs), u"cte"_qs);
    EXPECT_EQ(PastaNumeroAutomatico(u"NFSE"_qs), QString());
    // The document type is matched with its case, unlike the key looked up in ValorDaConfiguracao
    // below.
    EXPECT_EQ(PastaNumeroAutomatico(u"nfe"_qs), QString());

    const QString resposta = u"ModoOperacao=NORMAL\r\nNumeroAutomatico=1\r\nAmbiente=2"_qs;
    EXPECT_EQ(ValorDaConfiguracao(resposta, u"NumeroAutomatico"_qs), u"1"_qs);
    EXPECT_EQ(ValorDaConfiguracao(resposta, u"modooperacao"_qs), u"NORMAL"_qs);
    EXPECT_EQ(ValorDaConfiguracao(resposta, u"Outro"_qs), QString());

    // With false the second argument decides the flag; with true the result is 1 even for OUTRA.
    EXPECT_EQ(FlagUnidadeTributada(false, u"QXRMOLT"_qs), u"1"_qs);
    EXPECT_EQ(FlagUnidadeTributada(false, u"OUTRA"_qs), u"0"_qs);
    EXPECT_EQ(FlagUnidadeTributada(true, u"OUTRA"_qs), u"1"_qs);

    EXPECT_EQ(TextoModoDesabilitado(u"FS-DA"_qs), u"FS-DA (Desabilitado)"_qs);
    // Marking an already marked text must not add the suffix twice.
    EXPECT_EQ(TextoModoDesabilitado(TextoModoDesabilitado(u"FS-DA"_qs)), u"FS-DA (Desabilitado)"_qs);
}
