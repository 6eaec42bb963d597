/*
 * Checks how the texts of the shipping mails are built, without a database: the split of notes
 * into carrier messages, the filling of placeholders, the masks for numbers, texts and dates, and
 * the file of each layout type. The notes come from a small generator, while the file tests share
 * kCampos and kLinhas, where the value at a position belongs to the field at the same position.
 * The finished files are compared byte by byte with those under VALTRINO_TEST_DATA. The last test
 * joins the parts by attaching a file name to the customer's notifications.
 */
#include "fiscaldocs/nfe/ExpedicaoNFe.h"

#include <QFile>

#include <gtest/gtest.h>

// The carrier messages' split and the expedition files of each layout type
// against files written by hand in tests/data.

using namespace expedicao;

namespace {

QList<NotaTransportadora> notas(double romaneio, int quantas)
{
    QList<NotaTransportadora> lista;
    // Numbers run from 1, so the first note has order 901 and number 4701. Weight and value are
    // texts and appear in the message exactly as given here.
    for (int i = 1; i <= quantas; ++i)
        lista << NotaTransportadora{romaneio, 77, QString::number(900 + i), QString::number(4700 + i),
                                    QDate(2026, 12, 18), u"3526121122233300018155001"_qs + QString::number(i),
                                    u"10.5"_qs, u"1500.00"_qs};
    return lista;
}

QByteArray arquivoEsperado(const QString &nome)
{
    // QStringLiteral needs a string literal, so VALTRINO_TEST_DATA has to be defined as a quoted
    // path when the test is built.
    QFile f(QStringLiteral(VALTRINO_TEST_DATA) + u'/' + nome);
    // Opened without the Text flag, so line ends are compared as stored. A missing file throws,
    // because an empty result could be mistaken for expected content.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("expected file missing: " + nome.toStdString());
    return f.readAll();
}

// Text of ten places, three numbers (12.5 by six nines and two decimals,
// 123 by ten zeros, a null by nines), a fixed text holding ";", a date and
// a time of day.
const QList<CampoExpedicao> kCampos{
    {u"Nota"_qs, u"XXXXXXXXXX"_qs, false},           {u"Valor"_qs, u"999999,00"_qs, true},
    {u"Quantidade"_qs, u"0000000000"_qs, true},      {u"Peso"_qs, u"999,99"_qs, true},
    {u"Texto Fixo Loja"_qs, u"LOJA;01"_qs, false},   {u"Data Emissao"_qs, u"yyyymmdd"_qs, false},
    {u"HORA SAIDA"_qs, u"HH24MI"_qs, false}};

// The column of "Texto Fixo Loja" is null in both rows because its text comes from the mask. The
// second row adds accented letters, a value to be rounded (1234.567 by two decimals), a number
// where the first row has a null, and a day, month and hour that need a leading zero.
const QList<QList<QVariant>> kLinhas{
    {u"ABC"_qs, 12.5, 123.0, QVariant(), QVariant(), QDate(2026, 12, 18), u"18/12/2026 14:35:00"_qs},
    {u"AÇÃO"_qs, 1234.567, 7.0, 2.5, QVariant(), QDate(2026, 1, 5), u"05/01/2026 08:05:00"_qs}};

} // namespace

TEST(MensagensTransportadora, DezNotasPorMensagemDepoisContinue)
{
    struct Caso
    {
        const char *nome;
        QList<NotaTransportadora> linhas;
        QList<int> notasPorMensagem;
        QList<bool> continua;
    };
    // A message closes after ten notes or when the list number changes, and CONTINUE... is added
    // only if more notes of the same list follow. Twenty notes therefore give 10 and 10 with the
    // mark on the first alone. Eleven notes of list 5 plus one of list 6 give 10, 1 and 1: the
    // last note starts its own message although the one before has room.
    const QList<Caso> casos{
        {"doze", notas(5, 12), {10, 2}, {true, false}},
        {"dez", notas(5, 10), {10}, {false}},
        {"vinte", notas(5, 20), {10, 10}, {true, false}},
        {"duas listas", notas(5, 3) + notas(6, 2), {3, 2}, {false, false}},
        {"onze e outra", notas(5, 11) + notas(6, 1), {10, 1, 1}, {true, false, false}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto mensagens = mensagensTransportadora(c.linhas);
        // Must be an ASSERT: the loop indexes the expected lists by the position of the message.
        ASSERT_EQ(mensagens.size(), c.notasPorMensagem.size());
        for (qsizetype i = 0; i < mensagens.size(); ++i) {
            // The label occurs once per note, so counting it counts the notes.
            EXPECT_EQ(mensagens[i].listaNotas.count(u"     Pedido: "_qs), c.notasPorMensagem[i]);
            EXPECT_EQ(mensagens[i].listaNotas.endsWith(u"CONTINUE..."_qs), c.continua[i]);
        }
    }
    const auto duas = mensagensTransportadora(notas(5, 3) + notas(6, 2));
    EXPECT_EQ(duas[1].romaneio, 6);
    EXPECT_EQ(duas[1].transportadora, 77);
}

TEST(MensagensTransportadora, BlocoDaNotaEPlaceholders)
{
    const auto mensagens = mensagensTransportadora(notas(5, 1));
    // The block ends with an empty line, which separates it from the next note. Weight and value
    // keep their decimal point, while the date is written as day/month/year.
    EXPECT_EQ(mensagens[0].listaNotas,
              u"     Pedido: 901\r\n     Nota: 4701\r\n     Data: 18/12/2026\r\n"
              "     Chave de Acesso: 35261211222333000181550011\r\n     Peso Bruto: 10.5 Kg \r\n"
              "     Valor Total: R$ 1500.00\r\n\r\n"_qs);

    DadosEmailTransportadora dados;
    // The placeholders are written in upper, lower and mixed case on purpose, as they must be
    // found in any of them.
    dados.assunto = u"Romaneio <SEQUENCIAL_ROMANEIO> - <placa_veiculo>"_qs;
    dados.mensagem = u"<Razao_Social_Transportadora>, da <razao_social_empresa>:\r\n<lista_dados_notas>"_qs;
    dados.idProcesso = 3;
    dados.remetente = u"faturamento@empresa.com.br"_qs;
    dados.razaoSocialEmpresa = u"EMPRESA DEMO"_qs;
    dados.razaoSocialTransportadora = u"TRANSPORTES RAPIDO"_qs;
    dados.placaVeiculo = u"ABC1D23"_qs;
    dados.destinos = {u"a@transp.com.br"_qs, u"b@transp.com.br"_qs};
    // One message and two addresses give two notifications, in the order of destinos.
    const auto lista = notificacoesTransportadora(mensagens[0], dados, u"4711"_qs, 1);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1]->destinatario, u"b@transp.com.br"_qs);
    EXPECT_EQ(lista[0]->assunto, u"Romaneio 5 - ABC1D23"_qs);
    EXPECT_EQ(lista[0]->mensagem, u"TRANSPORTES RAPIDO, da EMPRESA DEMO:\r\n"_qs + mensagens[0].listaNotas);
    EXPECT_EQ(lista[0]->tabela, u"KAVRO_NFE.NOTA_FISCAL"_qs);
    EXPECT_EQ(lista[0]->chave, u"4711"_qs);
    EXPECT_EQ(lista[0]->idProcesso, 3);
}

TEST(MascarasExpedicao, Exemplos)
{
    // Nines leave out unused places and zeros fill them, so 12.5 gives "12" before the separator
    // and "50" after it. The separator in the result is the one written in the mask.
    EXPECT_EQ(formatarNumero(u"999999,00"_qs, 12.5), u"12,50"_qs);
    EXPECT_EQ(formatarNumero(u"0000000000"_qs, 123), u"0000000123"_qs);
    EXPECT_EQ(formatarNumero(u"999999.00"_qs, 12.5), u"12.50"_qs);
    // No digit is forced before the separator here, so 0.5 starts with the comma; the whole-number
    // mask below still writes a zero for 0.
    EXPECT_EQ(formatarNumero(u"FM999,00"_qs, 0.5), u",50"_qs);
    EXPECT_EQ(formatarNumero(u"999"_qs, 0), u"0"_qs);
    // Rounds the third decimal, 3.456 to 3,46, and puts the sign directly before the digits.
    EXPECT_EQ(formatarNumero(u"999,99"_qs, -3.456), u"-3,46"_qs);
    // A number too big for its mask is not cut but replaced by marks, one more than the mask has
    // places.
    EXPECT_EQ(formatarNumero(u"99"_qs, 123), u"###"_qs);
    // The thrown object is a plain QString, not derived from std::exception, so a handler has to
    // name that type.
    EXPECT_THROW(formatarNumero(u"99X9"_qs, 1), QString);
    // Text is filled with blanks on the right up to the mask's length and cut beyond it; a null
    // text becomes blanks only.
    EXPECT_EQ(formatarTexto(u"XXXXXXXXXX"_qs, u"ABC"_qs), u"ABC       "_qs);
    EXPECT_EQ(formatarTexto(u"XX"_qs, u"ABC"_qs), u"AB"_qs);
    EXPECT_EQ(formatarTexto(u"XXX"_qs, QString()), u"   "_qs);
    EXPECT_EQ(formatarData(u"18/12/2026 14:35:09"_qs, u"HH24:MI:SS"_qs), u"14:35:09"_qs);
    // Commas in a date mask come out as points.
    EXPECT_EQ(formatarData(u"18/12/2026"_qs, u"DD,MM,YYYY"_qs), u"18.12.2026"_qs);
}

TEST(ArquivoExpedicao, CadaTipoDeLayoutContraSeuArquivo)
{
    struct Caso
    {
        const char *tipo;
        const char *esperado;
    };
    for (const Caso &c : {Caso{"F", "expedicao_F.txt"}, Caso{"P", "expedicao_P.txt"}, Caso{"I", "expedicao_I.txt"},
                          Caso{"T", "expedicao_T.txt"}, Caso{"E", "expedicao_E.csv"},
                          Caso{"J", "expedicao_J.json"}}) {
        SCOPED_TRACE(c.tipo);
        const auto arquivo = arquivoExpedicao(QString::fromLatin1(c.tipo), kCampos, kLinhas);
        // Checked by ASSERT because the optional is dereferenced on the next line.
        ASSERT_TRUE(arquivo.has_value());
        EXPECT_EQ(arquivo->toStdString(), arquivoEsperado(QString::fromLatin1(c.esperado)).toStdString());
        // Ties extensaoLayout to the same letter: the expected file's own name must end with the
        // extension it returns.
        EXPECT_TRUE(QString::fromLatin1(c.esperado).endsWith(extensaoLayout(QString::fromLatin1(c.tipo))));
    }
    // Any other letter, or a lower-case one, writes nothing.
    EXPECT_FALSE(arquivoExpedicao(u"X"_qs, kCampos, kLinhas).has_value());
    EXPECT_FALSE(arquivoExpedicao(u"p"_qs, kCampos, kLinhas).has_value());
}

TEST(ArquivoExpedicao, MascaraInvalidaNomeiaOCampo)
{
    // Works on a copy, so the shared fields stay intact for the other tests.
    QList<CampoExpedicao> campos = kCampos;
    campos[2].mascara = u"99X9"_qs;
    try {
        arquivoExpedicao(u"P"_qs, campos, kLinhas);
        FAIL() << "no error";
    } catch (const ErroFormatoExpedicao &e) {
        // Index 2 is reported as 3, since the position shown to the user counts from 1.
        // formatarNumero alone throws only the text for this mask; here the error also names the
        // field.
        EXPECT_EQ(e.campo, u"3 - Quantidade"_qs);
        EXPECT_EQ(e.mensagem, u"Máscara numérica inválida: 99X9"_qs);
    }
}

TEST(ArquivoExpedicao, UmaMensagemPorEnderecoComOArquivo)
{
    DadosEmailExpedicao dados{u"Pedido <numero_pedido>"_qs, u"Segue o arquivo do pedido <NUMERO_PEDIDO>."_qs,
                              u"expedicao@empresa.com.br"_qs, u"4455"_qs,
                              {u"fat@cliente.com.br"_qs, u"fat2@cliente.com.br"_qs}};
    // Only the last part of the path becomes the attachment's name. The test creates no such file,
    // so the notifications must be built without it being there.
    const auto lista = notificacoesExpedicao(dados, u"/tmp/x/EXPEDICAO_NF4712.txt"_qs, 833001, 1);
    ASSERT_EQ(lista.size(), 2);
    for (const auto &n : lista) {
        EXPECT_EQ(n->assunto, u"Pedido 4455"_qs);
        EXPECT_EQ(n->mensagem, u"Segue o arquivo do pedido 4455."_qs);
        // The process number is not among the data passed in: this function sets 7 itself, whereas
        // the carrier's notifications take theirs from idProcesso.
        EXPECT_EQ(n->idProcesso, 7);
        EXPECT_EQ(n->chave, u"833001"_qs);
        ASSERT_EQ(n->ListaAnexos.size(), 1);
        EXPECT_EQ(n->ListaAnexos[0]->nomeArquivo, u"EXPEDICAO_NF4712.txt"_qs);
    }
    EXPECT_EQ(lista[1]->destinatario, u"fat2@cliente.com.br"_qs);
}
