/*
 * Runs the two mailings of a shipping list against the demo database: the expedition file for the
 * customer and the message for the carrier. A test opens a selection of notes, hands it to the
 * function together with a log callback, then reads the queued rows back from kavro.notificacao
 * and compares the collected log lines. Process 7 marks the customer's file and process 3 the
 * carrier's message. The failure cases change one setting by SQL and check that nothing was
 * queued; those that loop over several cases wrap each one in a transaction and roll it back.
 */
#include "fiscaldocs/nfe/EnvioExpedicaoNFe.h"

#include "testsupport/DataBaseTest.h"

#include <gtest/gtest.h>

// The carrier e-mail and the expedition files of shipping list 8561 (demo:
// notes 856101 and 856102 of customer 7051, whose layout 8562 is of type P).

using namespace expedicao;

namespace {

class EnvioExpedicaoTeste : public testsupport::DataBaseTest
{
protected:
    // The tests of the binary share one database: each starts without the
    // messages of the demo notes.
    void SetUp() override
    {
        // The base set-up comes first, because the deletes below go through the inherited db.
        DataBaseTest::SetUp();
        const QString dasNotas = u"SELECT id_notificacao FROM kavro.notificacao WHERE chave IN ('856101', '856102')"_qs;
        // Attachments go before their messages: the subquery finds them through kavro.notificacao,
        // so with the messages already deleted it would match nothing and the attachments would
        // stay behind.
        executa(u"DELETE FROM kavro.notificacao_anexo WHERE id_notificacao IN ("_qs + dasNotas + u')');
        executa(u"DELETE FROM kavro.notificacao WHERE id_notificacao IN ("_qs + dasNotas + u')');
    }
    void executa(const QString &sql)
    {
        // Runs on the fixture's own connection, so a statement issued between StartTransaction and
        // Rollback is undone with the rest of the case.
        Query q(*db);
        q.SQL.SetText(sql);
        q.ExecSQL();
    }
    // The notes as the manager's selection gives them.
    std::unique_ptr<Query> notas(const QString &ids = u"856101, 856102"_qs)
    {
        auto q = std::make_unique<Query>(*db);
        // The ids are pasted into the text by arg, not bound, so pass a comma-separated list of
        // literals. The inner join drops a note without its nota_saida row, while the left join
        // keeps a note whose recipient is missing, with a null name. The order by id fixes the
        // order in which the notes are processed.
        q->SQL.SetText(u"SELECT nf.id_nota_fiscal, nf.situacao, nf.codigo_empresa, nf.id_entidade_dest, ent.nome AS nome_dest,"
                       "       nf.numero_documento, ns.numero_pedido"
                       "  FROM kavro_nfe.nota_fiscal nf"
                       "  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida"
                       "  LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = nf.id_entidade_dest"
                       " WHERE nf.id_nota_fiscal IN (%1) ORDER BY nf.id_nota_fiscal"_qs.arg(ids));
        // The query is handed over already open and owned by the caller. Used as *notas() in an
        // argument, it lives until the called function has returned.
        q->Open();
        return q;
    }
    LogExpedicao registra()
    {
        // Colour 0 becomes "preto" and any other value "vermelho", so one string comparison checks
        // both text and colour. The lambda holds this and must not outlive the fixture.
        return [this](const QString &texto, int cor) { log << (cor == 0 ? u"preto: "_qs : u"vermelho: "_qs) + texto; };
    }
    QString filaExpedicao()
    {
        // Counts the process 7 messages of the whole table, whatever their key, while SetUp
        // removes only those of the two demo notes. The result is text, hence the comparisons with
        // "0" and "2".
        return valor(u"SELECT count(*) FROM kavro.notificacao WHERE id_processo_notificacao = 7"_qs);
    }
    // Grows across calls, so a test that runs the code more than once has to clear it before the
    // next run.
    QStringList log;
};

} // namespace

TEST_F(EnvioExpedicaoTeste, ArquivoDoLayoutAnexadoAosEnderecosDoCliente)
{
    processarArquivosExpedicao(*notas(), registra());

    EXPECT_EQ(filaExpedicao(), u"2"_qs);
    // In SQL a null operand makes the whole || result null, so this one comparison also proves
    // that every column is filled. The key is the note id 856101, the subject carries the order
    // number 85611 and the file name the document number 8561.
    EXPECT_EQ(valor(u"SELECT n.destinatario || '|' || n.assunto || '|' || n.remetente || '|' || a.nome_arquivo"
                    "  FROM kavro.notificacao n JOIN kavro.notificacao_anexo a ON a.id_notificacao = n.id_notificacao"
                    " WHERE n.chave = '856101'"_qs),
              u"faturamento@paulistagraos.com.br|Arquivo de expedição do pedido 85611|expedicao@quorvane.com.br|"
              "EXPEDICAO_NF8561.txt"_qs);
    // Boxes in their order, the fixed text, the zero-filled number, the date and the weight by their masks.
    EXPECT_EQ(valor(u"SELECT convert_from(a.anexo, 'LATIN1')"
                    "  FROM kavro.notificacao n JOIN kavro.notificacao_anexo a ON a.id_notificacao = n.id_notificacao"
                    " WHERE n.chave = '856101'"_qs),
              u"EXP;0000008561;17/12/2026;0085610001;CORTE BOVINO RESFRIADO;18,50\r\n"
              "EXP;0000008561;17/12/2026;0085610002;CORTE BOVINO RESFRIADO;21,25\r\n"_qs);
    // Two notes were processed but the lines appear once: they belong to the run, not to the note.
    EXPECT_EQ(log, (QStringList{u"preto: Configurando Layout Da Expedição para envio de email..."_qs,
                                u"preto: Carregando parâmetros..."_qs,
                                u"preto: Envio de email com o Layout da Expedição finalizado."_qs}));
}

// Stored layout text never becomes SQL: a field naming anything but a
// column of the data view is refused by name and nothing is queued.
TEST_F(EnvioExpedicaoTeste, CampoQueNaoEColunaDosDadosRecusado)
{
    // The first text tries to close the quoted identifier, the second is a plain name that the
    // view does not have, and the third carries a second statement.
    const QStringList campos{u"NUMERO_NOTA\" FROM kavro_fin.cliente --"_qs, u"SENHA"_qs, u"numero_nota; DROP TABLE x"_qs};
    for (const QString &campo : campos) {
        SCOPED_TRACE(campo.toStdString());
        log.clear();
        // The layout field is changed inside a transaction so that the rollback gives the next
        // round the original layout.
        db->StartTransaction();
        Query q(*db);
        q.SQL.SetText(u"UPDATE kavro_ven.layout_exp_rec_campos SET campo = :campo WHERE id_layout_exp_rec_campos = 85622"_qs);
        // Bound as a parameter, so the quotes and semicolons reach the table as plain characters
        // and the code under test reads them back unchanged.
        q.ParamByName(u"campo"_qs).SetAsString(campo);
        q.ExecSQL();
        processarArquivosExpedicao(*notas(u"856101"_qs), registra());
        EXPECT_EQ(filaExpedicao(), u"0"_qs);
        // The two opening lines come first and the refusal third; the closing "finalizado" line is
        // absent. An ASSERT is needed because log[2] is read next.
        ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
        EXPECT_EQ(log[2], u"vermelho: Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout "
                          "configurado possui o campo 2 - "_qs + campo +
                              u" com problema de formato. Por favor, verifique o Cadastro de Layout de Arquivo "
                              "Expedição/Recepção! O campo não existe nos dados de Expedição."_qs);
        db->Rollback();
    }
    // A field of the catalogue is quoted as an identifier, whatever its case.
    EXPECT_TRUE(consultaDadosExpedicao({{u"Peso_Bruto"_qs, u"Peso Bruto"_qs, u"999,00"_qs}})
                    .contains(u"TMP.\"peso_bruto\" AS C1"_qs));
}

// What stops one note's file, each with its line; nothing is queued.
TEST_F(EnvioExpedicaoTeste, NotaSemArquivo)
{
    // Each preparation breaks one condition of an otherwise working note. The "tipo X" case
    // differs from the rest: its last line is still the loading of the parameters, so the run
    // stops there without a red message.
    const struct {
        const char *caso;
        QString preparo;
        QString ultimaLinha;
    } casos[] = {
        {"layout inativo", u"UPDATE kavro_ven.layout_arquivo_exp_rec SET ativo = 0 WHERE id_layout_arquivo_exp_rec = 8562"_qs,
         u"vermelho: Arquivo Expedição não enviado porque o Layout 8562 parametrizado nas Preferências do Cliente 7051 não "
         "está Ativo."_qs},
        {"layout de recepção",
         u"UPDATE kavro_ven.layout_arquivo_exp_rec SET expedicao = 0 WHERE id_layout_arquivo_exp_rec = 8562"_qs,
         u"vermelho: Arquivo Expedição não enviado porque o Layout 8562 parametrizado nas Preferências do Cliente 7051 não "
         "é do tipo Expedição."_qs},
        {"tipo X", u"UPDATE kavro_fin.cliente SET id_layout_arquivo_exp_rec = 8567 WHERE codigo_cliente = 7051"_qs,
         u"preto: Carregando parâmetros..."_qs},
        {"sem caixas lidas", u"DELETE FROM kavro_ven.item_pedido_lote WHERE numero_pedido = 85611"_qs,
         u"vermelho: Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora para "
         "envio do Arquivo por E-mail!"_qs},
        {"cliente sem endereço", u"UPDATE kavro_ven.entidade_email SET tipo_mail = 'FI' WHERE id_entidade = 7051"_qs,
         u"vermelho: Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do "
         "documento 8561!"_qs},
        {"sem modelo", u"UPDATE kavro_ven.parametros SET id_auto_texto_exped_fat_email = NULL WHERE codigo_empresa = 1"_qs,
         u"vermelho: Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi configurado! "
         "Por favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo Expedição!"_qs},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        db->StartTransaction();
        // The preparation must come after StartTransaction; before it, the change would outlast
        // the case and affect the ones that follow.
        executa(c.preparo);
        log.clear();
        processarArquivosExpedicao(*notas(u"856101"_qs), registra());
        // Counted before the rollback, which would also remove a message queued on this connection
        // and so hide the error.
        EXPECT_EQ(filaExpedicao(), u"0"_qs);
        // last() needs a non-empty list, so an empty log has to end the test here.
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last(), c.ultimaLinha);
        db->Rollback();
    }
}

TEST_F(EnvioExpedicaoTeste, MensagemDaTransportadoraComAsNotasDoRomaneio)
{
    EnviarEmailTransportadora(*notas(), registra());

    // The aggregates fold the result into one row, and with a count of 1 each min is simply the
    // value of that message. Both notes share the single message, whose key is the id of the
    // second one, 856102.
    EXPECT_EQ(valor(u"SELECT count(*) || '|' || min(destinatario) || '|' || min(remetente) || '|' || min(assunto) || '|' ||"
                    "       min(chave) || '|' || min(id_processo_notificacao)"
                    "  FROM kavro.notificacao WHERE tabela = 'KAVRO_NFE.NOTA_FISCAL' AND id_processo_notificacao = 3"_qs),
              u"1|cargas@trinoexpresso.com.br|faturamento@valtrino.com.br|Romaneio 8561 - Valtrino Alimentos São Paulo "
              "Ltda|856102|3"_qs);
    const QString mensagem = valor(u"SELECT mensagem FROM kavro.notificacao WHERE id_processo_notificacao = 3"_qs);
    // Only the start is compared: the filled placeholders for carrier, list and vehicle, then the
    // block of the first note. The check below finds the second note in the same text.
    EXPECT_TRUE(mensagem.startsWith(u"Prezada RODOVIÁRIO TRINO EXPRESSO LTDA,\r\nseguem as notas do romaneio 8561, "
                                    "veículo TRI8G56:\r\n     Pedido: 85611\r\n     Nota: 8561\r\n"_qs))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(u"     Nota: 8562\r\n"_qs));
    EXPECT_EQ(log, (QStringList{u"preto: Enviando e-mail para Transportadora ..."_qs,
                                u"preto: E-mail do Romaneio (8561) enviado para Transportadora (8561)."_qs,
                                u"preto: Envio de email para Transportadora finalizado."_qs}));
}

TEST_F(EnvioExpedicaoTeste, TransportadoraSemModeloOuNotaNaoAutorizada)
{
    // A carrier without a template is logged in black, not red, and the run still reaches its
    // closing line.
    executa(u"UPDATE kavro_ven.transportadora SET id_auto_texto = NULL WHERE sequencial_transportadora = 8561"_qs);
    EnviarEmailTransportadora(*notas(), registra());
    EXPECT_EQ(log, (QStringList{u"preto: Enviando e-mail para Transportadora ..."_qs,
                                u"preto: Texto de E-mail da Transportadora (8561) não configurado!"_qs,
                                u"preto: Envio de email para Transportadora finalizado."_qs}));

    // Only authorised notes bring their shipping lists into the run.
    executa(u"UPDATE kavro_ven.transportadora SET id_auto_texto = 8561 WHERE sequencial_transportadora = 8561"_qs);
    // The template is back in place by now, so the empty log below can only come from the notes'
    // situation. Not even the opening line is written when no shipping list qualifies.
    executa(u"UPDATE kavro_nfe.nota_fiscal SET situacao = 'P' WHERE id_nota_fiscal IN (856101, 856102)"_qs);
    log.clear();
    EnviarEmailTransportadora(*notas(), registra());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(valor(u"SELECT count(*) FROM kavro.notificacao WHERE id_processo_notificacao = 3"_qs), u"0"_qs);
}
