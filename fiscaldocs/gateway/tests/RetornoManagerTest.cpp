/*
 * Checks the path from a raw result line to what the user sees in the log. CamposDaConsulta turns
 * a list of names into columns, and LeLinhaRetorno pairs them with the delimited values to fill a
 * TRetornoManager, working out the situation letter on the way. AplicaRegrasContingencia then
 * changes that record in place, using the answer that RegistradoEmContingencia gives for a mode
 * and a line. LinhaDoRetorno and LinhaDoResultado finally make text and colour from the record.
 * Each test builds its own records, so nothing but constants is shared.
 */
#include "fiscaldocs/gateway/RetornoManager.h"

#include "platform/types/Exception.h"

#include <gtest/gtest.h>

// The reading of the gateway's replies without the database: error replies,
// result lines by the names of `Campos`, situation letters, contingency.

namespace {

const QString D = u"|"_qs;
// The fields of an NF-e batch consult and of a consult by key.
const QStringList CamposLote = CamposDaConsulta(
    u"nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario"_qs);
// Compared with the batch list, the reason and number go by motivo and numero and there is no XML
// column. Both spellings must reach the same fields of the result.
const QStringList CamposChave =
    CamposDaConsulta(u"nprotenvio,chave,cstat,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao,numero,serie,nprotcanc"_qs);

// An NF-e key, normal emission (position 35 = 1), and the same in EPEC (4).
const QString Chave = u"35240111222333000181550010000123451123456781"_qs;
// The two keys differ in position 35 alone and share the final 1, though a change of one digit
// would change the check digit. The lines must therefore be read without the key being verified.
const QString ChaveEpec = u"35240111222333000181550010000123454123456781"_qs;

// What comes before the exception's name is dropped, and the first delimiter after the name
// becomes a blank: "qualquer|Name|text" gives "Name text".
TEST(RespostaDeErro, NomeUmBrancoEMensagem)
{
    const QString resposta = u"qualquer|EspdManNFeHandleNotFoundException|Documento não encontrado: handle 12"_qs;
    EXPECT_TRUE(EhRespostaDeErro(resposta));
    EXPECT_EQ(MensagemDaExcecao(resposta, D), u"EspdManNFeHandleNotFoundException Documento não encontrado: handle 12"_qs);
    // The message keeps its own delimiters; the exception word in any case.
    EXPECT_EQ(MensagemDaExcecao(u"x|EspdManException|a|b"_qs, D), u"EspdManException a|b"_qs);
    // The name needs no EspdMan prefix to count as an error, while an ordinary authorised line
    // must not be taken for one.
    EXPECT_TRUE(EhRespostaDeErro(u"erro|ManagerException|falha"_qs));
    EXPECT_FALSE(EhRespostaDeErro(u"123|"_qs + Chave + u"|100|Autorizado o uso da NF-e|AUTORIZADA"_qs));
}

TEST(LeituraDoRetorno, CamposDoLoteComXmlNoCdata)
{
    // Thirteen values for thirteen names. The two empty ones, the cancelling date in the eighth
    // place and the cancelling protocol in the twelfth, must keep their places, or the date,
    // number and series would land in the wrong fields.
    const QString linha = u"135240000012345|"_qs + Chave
                          + u"|100|Autorizado o uso da NF-e|AUTORIZADA|1|fiscal@cliente.com.br||17/12/2026 10:31:02|12345|1||"
                            "<![CDATA[<nfeProc versao=\"4.00\"><NFe/></nfeProc>]]>"_qs;
    const TRetornoManager r = LeLinhaRetorno(linha, CamposLote, D, AbaEdoc::NFe);
    EXPECT_EQ(r.protocolo, u"135240000012345"_qs);
    EXPECT_EQ(r.chaveAcesso, Chave);
    // This and the next two values are cut from the key, not read from columns: the check digit is
    // the last position, the emission form is position 35 and the model is positions 21 and 22.
    EXPECT_EQ(r.digitoChaveAcesso, u"1"_qs);
    EXPECT_EQ(r.formaEmissao, u"1"_qs);
    EXPECT_EQ(r.modeloDocumento, u"55"_qs);
    EXPECT_EQ(r.codigoRetorno, u"100"_qs);
    EXPECT_EQ(r.descricaoRetorno, u"Autorizado o uso da NF-e"_qs);
    EXPECT_EQ(r.situacao, u"A"_qs);
    EXPECT_EQ(r.destinatariosEmail, u"fiscal@cliente.com.br"_qs);
    EXPECT_EQ(r.dataAutorizacao, u"17/12/2026 10:31:02"_qs);
    EXPECT_EQ(r.numero_documento, u"12345"_qs);
    EXPECT_EQ(r.serie_documento, u"1"_qs);
    // In Qt a null QString equals an empty one, so these checks accept either for a field without
    // a value.
    EXPECT_EQ(r.protocoloCancelamento, QString());
    // The CDATA wrapper is removed and the XML inside stays untouched, quotes included.
    EXPECT_EQ(r.xmlDestinatario, u"<nfeProc versao=\"4.00\"><NFe/></nfeProc>"_qs);
    EXPECT_FALSE(r.EPEC);
}

TEST(LeituraDoRetorno, CampoNaoPedidoFicaVazio)
{
    // The correction letter's consult asks no cstat: the situation is read
    // from its own column, not from the one after the reason.
    const QStringList campos = CamposDaConsulta(u"nprotenvio,chave,motivo,situacao,envemail,email,dtCancelamento,dtAutorizacao"_qs);
    const TRetornoManager r = LeLinhaRetorno(u"1352|"_qs + Chave + u"|Autorizado o uso da NF-e|AUTORIZADA|1|a@b.com||10/12/2026"_qs,
                                             campos, D, AbaEdoc::NFe);
    // A name missing from the list leaves its field empty and does not shift the others: here the
    // third value is the reason, not a code.
    EXPECT_EQ(r.codigoRetorno, QString());
    EXPECT_EQ(r.descricaoRetorno, u"Autorizado o uso da NF-e"_qs);
    EXPECT_EQ(r.situacao, u"A"_qs);
    EXPECT_EQ(r.eMailEnviado, u"1"_qs);
    EXPECT_EQ(r.numero_documento, QString());

    // A consult by key asks no XML: what follows the last field is not read.
    const TRetornoManager semXml = LeLinhaRetorno(
        u"1|"_qs + Chave + u"|100|Autorizado|AUTORIZADA|1||||12345|1|999|<![CDATA[<nfeProc/>]]>"_qs, CamposChave, D, AbaEdoc::NFe);
    // The twelfth value, 999, belongs to nprotcanc, the last name in the list. The XML is a
    // thirteenth value with no name to receive it.
    EXPECT_EQ(semXml.protocoloCancelamento, u"999"_qs);
    EXPECT_EQ(semXml.xmlDestinatario, QString());

    // The names of the other kinds go to the same places.
    const TRetornoManager mdfe = LeLinhaRetorno(u"7|"_qs + Chave + u"|132|Encerramento homologado|ENCERRADA|0||||88|1||18/12/2026|8899"_qs,
                                                CamposDaConsulta(u"nprotenvio,chave,cstat,motivo,situacao,envemail,email,"
                                                                 "dtCancelamento,dtAutorizacao,nmdf,serie,nprotcanc,dtencerramento,nprotenc"_qs),
                                                D, AbaEdoc::MDFe);
    EXPECT_EQ(mdfe.situacao, u"E"_qs);
    // The number comes from nmdf here, from nnf in a batch and from numero in a consult by key.
    // Code that uses the result need not know which kind was consulted.
    EXPECT_EQ(mdfe.numero_documento, u"88"_qs);
    EXPECT_EQ(mdfe.dataEncerramento, u"18/12/2026"_qs);
    EXPECT_EQ(mdfe.protocoloEncerramento, u"8899"_qs);
}

// The situation is the fifth name in CamposChave, which sets the limit: three values throw, five
// are enough. An empty reply is a normal answer and must not throw.
TEST(LeituraDoRetorno, LinhaVaziaOuCurtaDemais)
{
    // A document the gateway does not know: an empty reply, no situation.
    EXPECT_EQ(LeLinhaRetorno(QString(), CamposChave, D, AbaEdoc::NFe).situacao, QString());
    // A line cut before its situation cannot be read.
    EXPECT_THROW(LeLinhaRetorno(u"1|"_qs + Chave + u"|100"_qs, CamposChave, D, AbaEdoc::NFe), Exception);
    // Cut after the situation: the rest is empty.
    const TRetornoManager r = LeLinhaRetorno(u"1|"_qs + Chave + u"|100|Autorizado|AUTORIZADA"_qs, CamposChave, D, AbaEdoc::NFe);
    EXPECT_EQ(r.situacao, u"A"_qs);
    EXPECT_EQ(r.serie_documento, QString());
}

// The key varies because its position 35 can change the letter, and the tab because one rule holds
// for MDF-e alone.
struct CasoSituacao {
    const char *nome;
    QString chave;
    QString motivo;
    QString situacao;
    AbaEdoc aba;
    QString esperada;
};

// REJEITADA normally gives D, so the user can correct and send again. It becomes P when the reason
// or the key hints that the document may already exist or still be under way: AUTORIZADO,
// duplicity in any case, Indevido, or an EPEC key. A word with no rule, such as ENVIADA, is handed
// on as it came.
TEST(LeituraDoRetorno, SituacaoDeCadaLinha)
{
    const CasoSituacao casos[] = {
        {"autorizada", Chave, u"Autorizado o uso da NF-e"_qs, u"AUTORIZADA"_qs, AbaEdoc::NFe, u"A"_qs},
        {"cancelada em minúsculas", Chave, u"Evento registrado"_qs, u"cancelada"_qs, AbaEdoc::NFe, u"C"_qs},
        {"denegada", Chave, u"Uso Denegado"_qs, u"DENEGADA"_qs, AbaEdoc::NFe, u"G"_qs},
        {"encerrada", Chave, u"Encerrado"_qs, u"ENCERRADA"_qs, AbaEdoc::MDFe, u"E"_qs},
        {"rejeitada volta à digitação", Chave, u"Rejeicao: CNPJ do destinatario invalido"_qs, u"REJEITADA"_qs, AbaEdoc::NFe, u"D"_qs},
        {"rejeitada com AUTORIZADO", Chave, u"Rejeicao: NF-e ja esta AUTORIZADO na base"_qs, u"REJEITADA"_qs, AbaEdoc::NFe, u"P"_qs},
        {"rejeitada em EPEC (posição 35 = 4)", ChaveEpec, u"Rejeicao: aguardando"_qs, u"REJEITADA"_qs, AbaEdoc::NFe, u"P"_qs},
        {"duplicidade em minúsculas", Chave, u"Rejeicao: duplicidade de NF-e"_qs, u"REJEITADA"_qs, AbaEdoc::NFe, u"P"_qs},
        {"Duplicidade em caixa mista", Chave, u"Rejeição: Duplicidade de NF-e [nRec:123]"_qs, u"REJEITADA"_qs, AbaEdoc::NFe, u"P"_qs},
        {"indevido", Chave, u"Rejeicao: Consumo Indevido"_qs, u"REJEITADA"_qs, AbaEdoc::NFe, u"P"_qs},
        {"lote em processamento", Chave, u"Lote em processamento"_qs, u"RECEBIDA"_qs, AbaEdoc::NFe, u"P"_qs},
        {"recebida fica como veio", Chave, u"Lote recebido com sucesso"_qs, u"RECEBIDA"_qs, AbaEdoc::NFe, u"RECEBIDA"_qs},
        {"inutilizada", Chave, u"Inutilizacao homologada"_qs, u"INUTILIZADA"_qs, AbaEdoc::NFe, u"D"_qs},
        {"data posterior na aba MDF-e", Chave, u"Rejeicao: Data de emissao posterior a data/hora de recebimento"_qs,
         u"REJEITADA"_qs, AbaEdoc::MDFe, u"P"_qs},
        {"data posterior fora da aba MDF-e", Chave, u"Rejeicao: Data de emissao posterior a data/hora de recebimento"_qs,
         u"REJEITADA"_qs, AbaEdoc::NFe, u"D"_qs},
        {"outra palavra como veio", Chave, u"Documento enviado"_qs, u"ENVIADA"_qs, AbaEdoc::NFe, u"ENVIADA"_qs},
    };
    for (const CasoSituacao &c : casos) {
        // Five values are enough to reach the situation. The code is 539 in all of them, so the
        // differences in letter come from the key, reason, situation word and tab.
        const QString linha = u"1|"_qs + c.chave + u"|539|"_qs + c.motivo + u'|' + c.situacao;
        EXPECT_EQ(LeLinhaRetorno(linha, CamposChave, D, c.aba).situacao, c.esperada) << c.nome;
    }
    // " EPEC " anywhere in the line marks an NF-e in EPEC.
    const TRetornoManager epec =
        LeLinhaRetorno(u"1|"_qs + Chave + u"|136|Evento EPEC vinculado|REJEITADA"_qs, CamposChave, D, AbaEdoc::NFe);
    // The key used has 1 in position 35, so the mark comes from the text alone, and it turns a
    // rejection that would give D into P.
    EXPECT_TRUE(epec.EPEC);
    EXPECT_EQ(epec.situacao, u"P"_qs);
}

// The line is the raw reply and not a parsed record, since the registration is looked for before
// any field names are applied.
struct CasoContingencia {
    const char *modo;
    const char *linha;
    bool registrado;
};

TEST(Contingencia, RegistroPorModo)
{
    // Each mode has its own evidence. FS-DA wants 999, and 998 fails even with REGISTRADA;
    // CONTINGENCIA takes the word in lower case and with no code. DPEC needs its text besides code
    // 124, and EPEC takes 124 but not 136. In Normal mode the same 999 and REGISTRADA count for
    // nothing.
    const CasoContingencia casos[] = {
        {"FS-DA", "1|k|999|Documento registrado em contingência|REGISTRADA", true},
        {"FS-DA", "1|k|100|Autorizado|AUTORIZADA", false},
        {"FS-DA", "1|k|998|x|REGISTRADA", false},
        {"CONTINGENCIA", "1|k||Registrada em contingência|registrada", true},
        {"CONTINGENCIA", "1|k|100|Autorizado|AUTORIZADA", false},
        {"DPEC", "1|k|124|DPEC recebido pelo Sistema de Contingencia|RECEBIDA", true},
        {"DPEC", "1|k|124|Recebido|RECEBIDA", false},
        {"EPEC", "1|k|124|EPEC Recebido pelo ambiente nacional|RECEBIDA", true},
        {"EPEC", "1|k|124|Evento EPEC enviado|ENVIADA", true},
        {"EPEC", "1|k|136|EPEC vinculado|RECEBIDA", false},
        {"Normal", "1|k|999|REGISTRADA", false},
    };
    for (const CasoContingencia &c : casos)
        EXPECT_EQ(RegistradoEmContingencia(QString::fromUtf8(c.modo), QString::fromUtf8(c.linha)), c.registrado)
            << c.modo << " " << c.linha;
}

TEST(Contingencia, RegrasSobreOResultado)
{
    // The record starts as fully authorised to show that a registration in contingency overrides
    // it: 100 and A become 999 and P, since the document still has to be authorised.
    TRetornoManager r;
    r.codigoRetorno = u"100"_qs;
    r.situacao = u"A"_qs;
    AplicaRegrasContingencia(r, u"FS-DA"_qs, true);
    EXPECT_EQ(r.codigoRetorno, u"999"_qs);
    EXPECT_EQ(r.situacao, u"P"_qs);
    EXPECT_EQ(r.descricaoSituacao, u"Processamento"_qs);
    EXPECT_EQ(r.descricaoRetorno, u"NFe emitida em Contingência FS-DA"_qs);
    EXPECT_EQ(r.descricaoFormaEmissao, u"FS-DA"_qs);

    // An empty record is enough here: the code and the reason come from the mode, not from what
    // was read.
    TRetornoManager mdfe;
    AplicaRegrasContingencia(mdfe, u"CONTINGENCIA"_qs, true);
    EXPECT_EQ(mdfe.codigoRetorno, u"999"_qs);
    EXPECT_EQ(mdfe.descricaoRetorno, u"MDFe emitido em Contingência"_qs);

    // Not registered, but marked EPEC and rejected with 468. The advice to wait is added after the
    // original reason, on a new line, and the code is kept so that the rejection can still be
    // recognised.
    TRetornoManager epec;
    epec.EPEC = true;
    epec.codigoRetorno = u"468"_qs;
    epec.descricaoRetorno = u"Rejeicao: NF-e com Tipo Emissao = 4, sem EPEC correspondente"_qs;
    AplicaRegrasContingencia(epec, u"EPEC"_qs, false);
    EXPECT_EQ(epec.descricaoRetorno, u"Rejeicao: NF-e com Tipo Emissao = 4, sem EPEC correspondente\r\nPor Favor Aguarde o "
                                     "Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a Trasmissão da NFe Novamente."_qs);
    EXPECT_EQ(epec.codigoRetorno, u"468"_qs);
}

TEST(LinhaDoLog, CorETextoPorSituacao)
{
    TRetornoManager r;
    r.numero_documento = u"12345"_qs;
    // The blanks around the code are deliberate: the expected text has one space before 539 and
    // two after it, so a change in trimming or joining shows up.
    r.codigoRetorno = u" 539 "_qs;
    r.descricaoRetorno = u"Rejeicao: Duplicidade"_qs;
    // The lambda holds r by reference and overwrites its situation and emission mode on each call,
    // while number, code and reason stay. Each check must therefore set both values again.
    const auto linha = [&r](const char *situacao, const char *modo) {
        r.situacao = QString::fromLatin1(situacao);
        r.descricaoFormaEmissao = QString::fromLatin1(modo);
        return LinhaDoRetorno(r, u"NFe"_qs);
    };
    EXPECT_EQ(linha("A", "").texto, u"NFe: 12345 : Rejeicao: Duplicidade"_qs);
    EXPECT_EQ(linha("A", "").cor, CorLogSucesso);
    EXPECT_EQ(linha("C", "").cor, CorLogSucesso);
    // P is green when the mode is EPEC, as waiting is then the expected outcome, and in Normal
    // mode it is shown as a failure with its code.
    EXPECT_EQ(linha("P", "EPEC").cor, CorLogSucesso);
    EXPECT_EQ(linha("P", "Normal").texto, u"NFe: 12345 : Código 539  Rejeicao: Duplicidade"_qs);
    EXPECT_EQ(linha("P", "Normal").cor, CorLogFalha);
    EXPECT_EQ(linha("D", "").cor, CorLogFalha);
    EXPECT_EQ(linha("G", "").cor, CorLogFalha);
    // A situation that is no known letter is neither success nor failure: it gets the colour of a
    // step and keeps the code in the text.
    EXPECT_EQ(linha("RECEBIDA", "").cor, CorLogPasso);
    EXPECT_EQ(linha("RECEBIDA", "").texto, u"NFe: 12345 : Código 539  Rejeicao: Duplicidade"_qs);
}

// The result line of a CT-e or MDF-e: no code for a cancelled one nor for
// one registered in the kind's contingency; closed and authorised in green.
TEST(LinhaDoLog, ResultadoDeCTeEMDFe)
{
    TRetornoManager r;
    r.numero_documento = u"101"_qs;
    r.codigoRetorno = u" 135 "_qs;
    r.descricaoRetorno = u"Evento registrado"_qs;
    // The contingency flag changes the outcome for P alone among these cases: with it P loses the
    // code and turns green, while G stays red with its code. Unlike LinhaDoRetorno, an authorised
    // line shows its code here.
    const struct {
        const char *situacao;
        bool contingencia;
        const char *texto;
        int cor;
    } casos[]{
        {"C", false, "MDFe: 101 : Resultado: Evento registrado", CorLogSucesso},
        {"P", true, "MDFe: 101 : Resultado: Evento registrado", CorLogSucesso},
        {"P", false, "MDFe: 101 : Resultado: 135  Evento registrado", CorLogFalha},
        {"D", false, "MDFe: 101 : Resultado: 135  Evento registrado", CorLogFalha},
        {"G", true, "MDFe: 101 : Resultado: 135  Evento registrado", CorLogFalha},
        {"A", false, "MDFe: 101 : Resultado: 135  Evento registrado", CorLogSucesso},
        {"E", false, "MDFe: 101 : Resultado: 135  Evento registrado", CorLogSucesso},
        {"REGISTRADA", false, "MDFe: 101 : Resultado: 135  Evento registrado", CorLogPasso},
    };
    for (const auto &c : casos) {
        // The same record serves all the cases, so the situation is set anew before each line is
        // made.
        r.situacao = QString::fromLatin1(c.situacao);
        const LinhaLogEdoc linha = LinhaDoResultado(r, u"MDFe"_qs, c.contingencia);
        EXPECT_EQ(linha.texto, QString::fromLatin1(c.texto)) << c.situacao;
        EXPECT_EQ(linha.cor, c.cor) << c.situacao;
    }
}

} // namespace
