/*
 * Feeds canned HTTP exchanges to the readers of consults, events, number voiding and
 * confirmations, and checks the ClasseResposta that comes out. A reader takes a TrocaEdoc and the
 * column delimiter and returns a LeituraEdoc, in which class, result fields and reason travel
 * together. The last two tests take the next step: SituacaoApos turns an operation and a class
 * into the document's situation, and DecideEvento first weighs an event's reading against the
 * consult that follows it. The tests share constants and the Resposta helper but no changing
 * state, so their order does not matter.
 */
#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/gateway/RespostaEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"

#include <gtest/gtest.h>

// The one reading of the gateway's replies: each shape of reply in exactly
// one class, and the state rules by class.

namespace {

// Model 55 is in positions 21 and 22, series 001 in 23 to 25 and number 000000001 in 26 to 34, in
// agreement with the number and series columns of the consult lines below.
const QString Chave = u"35261211222333000181550010000000011200000015"_qs;
// This order gives meaning to the lines below: the fifth value is the situation, the sixth the
// authorisation date and the ninth the cancelling protocol. A change here needs the same change in
// the lines.
const QString Campos = u"nprotenvio,chave,cstat,xmotivo,situacao,dtAutorizacao,nnf,serie,nprotcanc"_qs;

// Stands for an exchange that completed, hence the leading true. The type stays text/plain even
// for HTML bodies, so those cases must be told apart by status or text. A dropped connection has
// no status, and its case builds the TrocaEdoc by hand with false and 0.
TrocaEdoc Resposta(int status, const QString &texto)
{
    return {true, status, u"text/plain"_qs, texto, {}};
}

// The situation is expected apart from the class, because a line can carry a letter and still not
// be accepted: authorised without a protocol reads as A but Desconhecido. An empty string means
// that no situation may be left in the result.
struct CasoConsulta {
    const char *nome;
    TrocaEdoc troca;
    ClasseResposta classe;
    const char *situacao;
};

// The word AUTORIZADA is not enough for Aceito: the line must also name the key asked for and
// bring a protocol of believable length and a date that exists. A rejection for duplicity is
// Pendente instead of Recusado, since its own text says that such a document is already there.
TEST(LeituraDaConsulta, CadaFormaDeRespostaNumaClasse)
{
    // The spoiled cases work on a copy of this line, as replace changes a string in place. Each
    // alters one value and leaves the others good, so that value alone decides the class.
    const QString linha = u"135260000000007|"_qs + Chave + u"|100|Autorizado o uso da NF-e|AUTORIZADA|28/12/2026 10:00:00|1|1|"_qs;
    // A 60-digit protocol or the date 31/02/2026 loses the acceptance but keeps the letter A,
    // while another document's key leaves no letter. The not-found exception counts as NaoMantido
    // under status 200; under 504 the same name proves nothing and gives Desconhecido.
    const CasoConsulta casos[] = {
        {"autorizada com protocolo", Resposta(200, linha), ClasseResposta::Aceito, "A"},
        {"cancelada", Resposta(200, u"135260000000007|"_qs + Chave + u"|135|Evento registrado|CANCELADA|28/12/2026 10:00:00|1|1|135269900000001"_qs),
         ClasseResposta::Aceito, "C"},
        {"autorizada sem protocolo", Resposta(200, u"|"_qs + Chave + u"|100|Autorizado o uso da NF-e|AUTORIZADA|28/12/2026 10:00:00|1|1|"_qs),
         ClasseResposta::Desconhecido, "A"},
        {"rejeitada", Resposta(200, u"|"_qs + Chave + u"|225|Rejeicao: Falha no Schema XML|REJEITADA||1|1|"_qs), ClasseResposta::Recusado, "D"},
        {"rejeitada por duplicidade", Resposta(200, u"|"_qs + Chave + u"|204|Rejeicao: Duplicidade de NF-e|REJEITADA||1|1|"_qs),
         ClasseResposta::Pendente, "P"},
        {"recebida", Resposta(200, u"|"_qs + Chave + u"|103|Lote recebido|RECEBIDA||1|1|"_qs), ClasseResposta::Pendente, "RECEBIDA"},
        {"registrada", Resposta(200, u"|"_qs + Chave + u"|999|Registrado|REGISTRADA||1|1|"_qs), ClasseResposta::Pendente, "REGISTRADA"},
        {"pendente", Resposta(200, u"|"_qs + Chave + u"|105|Aguarde|PENDENTE||1|1|"_qs), ClasseResposta::Pendente, "PENDENTE"},
        {"em processamento", Resposta(200, u"|"_qs + Chave + u"|105|Lote em processamento|EM PROCESSAMENTO||1|1|"_qs), ClasseResposta::Pendente,
         "P"},
        // Nothing of another document's line is carried.
        {"outra chave", Resposta(200, QString(linha).replace(Chave, Chave.left(35) + u"876543219"_qs)), ClasseResposta::Desconhecido, ""},
        {"protocolo longo demais", Resposta(200, QString(linha).replace(u"135260000000007"_qs, QString(60, u'1'))),
         ClasseResposta::Desconhecido, "A"},
        {"data que não existe", Resposta(200, QString(linha).replace(u"28/12/2026"_qs, u"31/02/2026"_qs)), ClasseResposta::Desconhecido, "A"},
        {"200 vazio", Resposta(200, QString()), ClasseResposta::Desconhecido, ""},
        {"200 HTML", Resposta(200, u"<!DOCTYPE html><html><body>Portal</body></html>"_qs), ClasseResposta::Desconhecido, ""},
        {"504 com página de exceção",
         Resposta(504, u"<html><body>java.net.SocketTimeoutException: Read timed out|x</body></html>"_qs), ClasseResposta::Desconhecido, ""},
        {"504 com texto de exceção", Resposta(504, u"EXCEPTION|EspdManNFeHandleNotFoundException|x"_qs), ClasseResposta::Desconhecido, ""},
        {"502", Resposta(502, u"Bad Gateway"_qs), ClasseResposta::Desconhecido, ""},
        {"texto com a palavra exceção", Resposta(200, u"java.net.SocketTimeoutException: Read timed out"_qs), ClasseResposta::Desconhecido, ""},
        {"corte", TrocaEdoc{false, 0, {}, {}, u"conexão encerrada"_qs}, ClasseResposta::Desconhecido, ""},
        {"não encontrado", Resposta(200, u"EXCEPTION|EspdManNFeHandleNotFoundException|Documento não encontrado"_qs), ClasseResposta::NaoMantido,
         ""},
        {"nenhum registro", Resposta(200, u"NENHUM REGISTRO ENCONTRADO"_qs), ClasseResposta::NaoMantido, ""},
        {"erro do gateway na consulta", Resposta(200, u"EXCEPTION|EspdManCookieException|Acesso negado"_qs), ClasseResposta::Desconhecido, ""},
    };
    for (const CasoConsulta &c : casos) {
        SCOPED_TRACE(c.nome);
        // The document asked for is known here by its key alone. The other identifiers are empty
        // and must not block a line that has its own number and series.
        const LeituraEdoc l = LeConsulta(c.troca, u"|"_qs, CamposDaConsulta(Campos), AbaEdoc::NFe, {Chave, {}, {}, {}, {}});
        // Comparing names instead of enum values makes a failure print readable classes, followed
        // by the reader's reason.
        EXPECT_EQ(NomeDaClasse(l.classe).toStdString(), NomeDaClasse(c.classe).toStdString()) << l.motivo.toStdString();
        EXPECT_EQ(l.retorno.situacao.toStdString(), c.situacao);
    }
}

TEST(LeituraDaConsulta, LinhaDeOutraEmpresaOuOutroRpsNaoSeAplica)
{
    const QStringList campos = CamposDaConsulta(u"idintegracao,nrps,serie,cnpj,situacao,cstat,motivo"_qs);
    // The key comes first and is empty, as the column list has none; 8401, 77, A1 and the CNPJ
    // then match the first four columns.
    const DocumentoPedido rps{{}, u"8401"_qs, u"77"_qs, u"A1"_qs, u"11222333000181"_qs};
    const auto classe = [&](const QString &linha) {
        return LeConsulta(Resposta(200, linha), u"|"_qs, campos, AbaEdoc::NFSe, rps).classe;
    };
    // The list has no protocol column, so an authorised line cannot prove itself, while the
    // cancelled line in the next check is accepted without one.
    EXPECT_EQ(classe(u"8401|77|A1|11222333000181|AUTORIZADA|100|ok"_qs), ClasseResposta::Desconhecido) << "autorizada sem protocolo";
    EXPECT_EQ(classe(u"8401|77|A1|11222333000181|CANCELADA|135|ok"_qs), ClasseResposta::Aceito);
    // One identifier that differs is enough to set the line aside, here the CNPJ, even though the
    // other three agree.
    EXPECT_EQ(classe(u"8401|77|A1|99888777000166|CANCELADA|135|ok"_qs), ClasseResposta::Desconhecido);
    EXPECT_EQ(classe(u"8402|77|A1|11222333000181|CANCELADA|135|ok"_qs), ClasseResposta::Desconhecido);
    // A blank first column is not a mismatch in itself. The remaining columns then decide: RPS 78
    // against 77 fails here, and 77 passes in the next check.
    EXPECT_EQ(classe(u"|78|A1|11222333000181|CANCELADA|135|ok"_qs), ClasseResposta::Desconhecido);
    EXPECT_EQ(classe(u"|77|A1|11222333000181|CANCELADA|135|ok"_qs), ClasseResposta::Aceito);
}

TEST(LeituraDoEvento, CodigoAceitoComProtocoloRecusaPendenciaEFalhas)
{
    // The caller chooses which codes mean success. Code 135 is in the list, yet with no protocol
    // or one of 40 digits it gives Desconhecido and not Recusado, because nobody has said no.
    const QStringList aceitos{u"101"_qs, u"135"_qs, u"155"_qs};
    // A gateway exception refuses an event, although in a consult it leaves the answer
    // Desconhecido; a HandleNotFound one is NaoMantido in both. Code 573 is Pendente when the
    // protocol comes first, but Recusado in the letter's layout, where REJEITADA leads and the
    // second column holds the key.
    const struct {
        const char *nome;
        TrocaEdoc troca;
        ClasseResposta classe;
    } casos[] = {
        {"aceito", Resposta(200, u"135269900000001|135|Evento registrado e vinculado a NF-e"_qs), ClasseResposta::Aceito},
        {"aceito sem protocolo", Resposta(200, u"|135|Evento registrado"_qs), ClasseResposta::Desconhecido},
        {"protocolo longo", Resposta(200, QString(40, u'9') + u"|135|Evento registrado"_qs), ClasseResposta::Desconhecido},
        {"recusado pela autoridade", Resposta(200, u"|501|Rejeicao: Prazo de cancelamento superior"_qs), ClasseResposta::Recusado},
        {"duplicidade de evento", Resposta(200, u"|573|Rejeicao: Duplicidade de evento"_qs), ClasseResposta::Pendente},
        {"lote em processamento", Resposta(200, u"|105|Lote em processamento"_qs), ClasseResposta::Pendente},
        {"erro do gateway", Resposta(200, u"EXCEPTION|EspdManCancelamentoException|Documento não está autorizado"_qs), ClasseResposta::Recusado},
        {"não encontrado", Resposta(200, u"EXCEPTION|EspdManCTeHandleNotFoundException|x"_qs), ClasseResposta::NaoMantido},
        {"504 com exceção na página", Resposta(504, u"<html>java.net.SocketTimeoutException</html>"_qs), ClasseResposta::Desconhecido},
        {"200 vazio", Resposta(200, QString()), ClasseResposta::Desconhecido},
        {"200 HTML", Resposta(200, u"<html><body>login</body></html>"_qs), ClasseResposta::Desconhecido},
        {"texto sem formato", Resposta(200, u"java.net.SocketTimeoutException: Read timed out"_qs), ClasseResposta::Desconhecido},
        {"503", Resposta(503, u"Service Unavailable"_qs), ClasseResposta::Desconhecido},
        // A correction letter's reply tells the event's situation first.
        {"carta autorizada", Resposta(200, u"AUTORIZADA|135269900000002|Evento registrado e vinculado a NF-e"_qs), ClasseResposta::Aceito},
        {"carta sem protocolo", Resposta(200, u"AUTORIZADA||Evento registrado"_qs), ClasseResposta::Desconhecido},
        {"carta de protocolo longo", Resposta(200, u"AUTORIZADA|"_qs + QString(40, u'9') + u"|Evento"_qs), ClasseResposta::Desconhecido},
        {"carta em duplicidade", Resposta(200, u"REJEITADA|"_qs + Chave + u"|573|Rejeicao: Duplicidade de Evento"_qs),
         ClasseResposta::Recusado},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const LeituraEdoc l = LeEvento(c.troca, u"|"_qs, aceitos);
        EXPECT_EQ(NomeDaClasse(l.classe).toStdString(), NomeDaClasse(c.classe).toStdString()) << l.motivo.toStdString();
    }
}

TEST(LeituraDaInutilizacao, SoO102SemRejeicaoComProtocoloInutiliza)
{
    // Code 102 needs both a protocol and a text free of rejection. The word counts with or without
    // accents and in either case, and EXCEPTION in the text refuses too, even when |102| is
    // present. Without delimiters, as in "102 Inutilizacao homologada", no code column exists and
    // the reply is Desconhecido.
    const struct {
        const char *resposta;
        ClasseResposta classe;
    } casos[] = {
        {"135260088001|102|Inutilizacao de numero homologado, Faixa 10 a 12", ClasseResposta::Aceito},
        {"135260088001|102|REJEICAO, faixa usada", ClasseResposta::Recusado},
        {"135260088001|102|rejeição: faixa usada", ClasseResposta::Recusado},
        {"135260088001|102|Rejeicao: faixa usada", ClasseResposta::Recusado},
        {"135260088001|102|REJEIÇÃO", ClasseResposta::Recusado},
        {"135260088001|102|homologado EXCEPTION", ClasseResposta::Recusado},
        {"0|241|REJEICAO, Rejeicao: Um numero da faixa ja foi utilizado", ClasseResposta::Recusado},
        {"EXCEPTION|EspdManInutilizacaoException|falha |102|", ClasseResposta::Recusado},
        {"|102|Inutilizacao de numero homologado", ClasseResposta::Desconhecido},
        {"|105|Lote em processamento", ClasseResposta::Pendente},
        {"102 Inutilizacao homologada", ClasseResposta::Desconhecido},
        {"", ClasseResposta::Desconhecido},
    };
    for (const auto &c : casos) {
        // The literals hold accented UTF-8 bytes; read as Latin-1, REJEIÇÃO would turn into other
        // characters and no longer be the word under test.
        const LeituraEdoc l = LeInutilizacao(Resposta(200, QString::fromUtf8(c.resposta)), u"|"_qs);
        EXPECT_EQ(NomeDaClasse(l.classe).toStdString(), NomeDaClasse(c.classe).toStdString()) << c.resposta;
        // The raw reply is kept whole whatever the class, so a refused or unreadable answer can
        // still be looked up.
        EXPECT_EQ(l.retorno.retorno_completo, QString::fromUtf8(c.resposta));
    }
    const LeituraEdoc l = LeInutilizacao(Resposta(200, u"135260088001|102|Inutilizacao de numero homologado"_qs), u"|"_qs);
    EXPECT_EQ(l.retorno.protocolo, "135260088001");
    // The status outweighs the text: |102| inside a 504 page must not void any number.
    EXPECT_EQ(LeInutilizacao(Resposta(504, u"<html>|102|</html>"_qs), u"|"_qs).classe, ClasseResposta::Desconhecido);
}

TEST(LeituraDaConfirmacao, SoOkDescarta)
{
    // With the last argument true, nothing but an explicit confirmation is Aceito, so an unrelated
    // text such as "Servico paralisado" stays Desconhecido. With false the same text is Aceito,
    // but a 504 is still not.
    EXPECT_EQ(LeConfirmacao(Resposta(200, u"OK"_qs), u"|"_qs, true).classe, ClasseResposta::Aceito);
    EXPECT_EQ(LeConfirmacao(Resposta(200, u"|105|Lote em processamento"_qs), u"|"_qs, true).classe, ClasseResposta::Pendente);
    EXPECT_EQ(LeConfirmacao(Resposta(200, u"Servico paralisado"_qs), u"|"_qs, true).classe, ClasseResposta::Desconhecido);
    EXPECT_EQ(LeConfirmacao(Resposta(200, u"Servico paralisado"_qs), u"|"_qs, false).classe, ClasseResposta::Aceito);
    EXPECT_EQ(LeConfirmacao(Resposta(200, u"EXCEPTION|EspdManNFeHandleNotFoundException|x"_qs), u"|"_qs, true).classe,
              ClasseResposta::NaoMantido);
    EXPECT_EQ(LeConfirmacao(Resposta(504, QString()), u"|"_qs, false).classe, ClasseResposta::Desconhecido);
}

TEST(RegrasDeEstado, SoOAceitoAvancaSoORecusadoVoltaSoONaoMantidoReabre)
{
    using C = ClasseResposta;
    using O = OperacaoEdoc;
    // The field aceita is the letter a consult brought and fim the situation expected after it.
    // Each case starts from A, so an A at the end of a refused cancellation or an unanswered event
    // means the document went back to, or stayed at, where it was.
    const struct {
        O operacao;
        C classe;
        const char *aceita;
        const char *fim;
    } casos[] = {
        {O::Consulta, C::Aceito, "A", "A"},     {O::Consulta, C::Aceito, "C", "C"},       {O::Consulta, C::Recusado, "", "D"},
        {O::Consulta, C::NaoMantido, "", "P"},  {O::Consulta, C::Pendente, "", "P"},      {O::Consulta, C::Desconhecido, "", "P"},
        {O::Envio, C::Aceito, "", "P"},         {O::Envio, C::Recusado, "", "P"},         {O::Envio, C::NaoMantido, "", "P"},
        {O::Resolve, C::NaoMantido, "", "D"},   {O::Resolve, C::Recusado, "", "P"},       {O::Descarte, C::Aceito, "", "D"},
        {O::Descarte, C::NaoMantido, "", "D"},  {O::Descarte, C::Desconhecido, "", "P"},  {O::Cancelamento, C::Aceito, "", "C"},
        {O::Cancelamento, C::Recusado, "", "A"}, {O::Cancelamento, C::Desconhecido, "", "P"}, {O::Encerramento, C::Aceito, "", "E"},
        {O::Encerramento, C::Pendente, "", "P"}, {O::Evento, C::Desconhecido, "", "A"},
    };
    // NaoMantido shows why the operation matters: it reopens the document as D after Resolve or
    // Descarte, but leaves it at P after a plain consult or a sending.
    for (const auto &c : casos)
        EXPECT_EQ(SituacaoApos(c.operacao, c.classe, QString::fromLatin1(c.aceita), u"A"_qs).toStdString(), c.fim)
            << int(c.operacao) << ' ' << NomeDaClasse(c.classe).toStdString();
}

// After a cancelling event, its consult read: which reading ends it, and
// the situation that gives (from A).
TEST(RegrasDeEstado, OFimDeUmEventoPelaSuaConsulta)
{
    using C = ClasseResposta;
    // The same protocol goes into each reading, whatever its class, so the cases differ in class
    // and situation alone.
    const auto leitura = [](C classe, const char *situacao = "") {
        LeituraEdoc l;
        l.classe = classe;
        l.retorno.situacao = QString::fromLatin1(situacao);
        l.retorno.protocolo = u"135260000000001"_qs;
        return l;
    };
    // A refusal is final once the consult confirms A; if the consult says C, the cancellation
    // stands despite the refusal. With an unanswered or pending event, a consult that still says A
    // proves nothing, as the event may yet be registered, and the document waits at P.
    const struct {
        const char *nome;
        LeituraEdoc evento, consulta;
        const char *fim;
    } casos[] = {
        {"aceito", leitura(C::Aceito), leitura(C::Desconhecido), "C"},
        {"sem resposta, consulta cancelada", leitura(C::Desconhecido), leitura(C::Aceito, "C"), "C"},
        {"recusado, consulta autorizada", leitura(C::Recusado), leitura(C::Aceito, "A"), "A"},
        {"não mantido, consulta não mantido", leitura(C::NaoMantido), leitura(C::NaoMantido), "A"},
        {"recusado, consulta cancelada", leitura(C::Recusado), leitura(C::Aceito, "C"), "C"},
        {"recusado, consulta sem resposta", leitura(C::Recusado), leitura(C::Desconhecido), "P"},
        {"recusado, consulta pendente", leitura(C::Recusado), leitura(C::Pendente), "P"},
        {"sem resposta, consulta autorizada", leitura(C::Desconhecido), leitura(C::Aceito, "A"), "P"},
        {"pendente, consulta autorizada", leitura(C::Pendente), leitura(C::Aceito, "A"), "P"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const DecisaoEvento d = DecideEvento(OperacaoEdoc::Cancelamento, c.evento, c.consulta, u"C"_qs);
        // SituacaoApos gets the operation and reading that DecideEvento chose, not those of the
        // case, since the decision may rest on the consult instead of the event.
        EXPECT_EQ(SituacaoApos(d.operacao, d.leitura.classe, d.leitura.retorno.situacao, u"A"_qs).toStdString(), c.fim);
        // For an accepted cancellation the number must end up in protocoloCancelamento, where a
        // later reader looks for it, and not just in the general protocol field.
        if (c.evento.eh(C::Aceito)) {
            EXPECT_EQ(d.leitura.retorno.protocoloCancelamento, u"135260000000001"_qs);
        }
    }
}

} // namespace
