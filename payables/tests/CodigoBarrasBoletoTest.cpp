// Bar codes typed on the payment modality window: bank slips (check, line to
// bar code, split into the record's columns by the configured pieces) and bills
// (check digits by the value identifier, blocks, value and due date).
#include "payables/CodigoBarrasBoleto.h"

#include "boleto/engine/bolCobranca.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "testsupport/DataBaseTest.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

std::vector<QStringList> casos(const QString &tipo)
{
    QFile f(QStringLiteral(VALTRINO_PAYABLES_DATA "/codigos_barras.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<QStringList> linhas;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (l.startsWith(tipo + u'|'))
            linhas.push_back(l.split(u'|'));
    EXPECT_FALSE(linhas.empty());
    return linhas;
}

// The modality record in memory; the number columns are those of the table.
class Registro : public RegistroCodigoBarra
{
public:
    std::map<QString, QVariant> campos;
    std::set<QString> numeros{"VALOR_DOCUMENTO", "FATOR_VENCIMENTO", "VALOR", "MOEDA"};

    bool Nulo(const QString &c) const override { return !campos.count(c) || campos.at(c).isNull(); }
    bool PontoFlutuante(const QString &c) const override { return numeros.count(c) > 0; }
    QVariant Valor(const QString &c) const override { return campos.count(c) ? campos.at(c) : QVariant(); }
    void Grava(const QString &c, const QVariant &v) override
    {
        campos[c] = v.isNull() || !PontoFlutuante(c) || v.typeId() == QMetaType::Double ? v : StrToFloat(v.toString());
    }
};

// The bar-code layout of the demo bank types: bank, currency, digit, factor,
// value and free field.
const std::vector<PecaLeiaute> LeiauteCodigo{
    {"CODIGO_BANCO", "Banco", 1, 3},          {"MOEDA", "Moeda", 4, 1},
    {"DIGITO_CODIGO_BARRA", "Dígito", 5, 1},  {"FATOR_VENCIMENTO", "Fator", 6, 4},
    {"VALOR_DOCUMENTO", "Valor", 10, 10},     {"CAMPO_LIVRE", "Campo livre", 20, 25}};
// The same columns from the digitable line (the free field in three pieces).
const std::vector<PecaLeiaute> LeiauteLinha{
    {"CODIGO_BANCO", "Banco", 1, 3},          {"MOEDA", "Moeda", 4, 1},
    {"CAMPO_LIVRE", "Campo livre", 5, 5},     {"CAMPO_LIVRE", "Campo livre", 11, 10},
    {"CAMPO_LIVRE", "Campo livre", 22, 10},   {"DIGITO_CODIGO_BARRA", "Dígito", 33, 1},
    {"FATOR_VENCIMENTO", "Fator", 34, 4},     {"VALOR_DOCUMENTO", "Valor", 38, 10}};

TEST(CodigoBarrasBoleto, BoletosReaisConferemConvertemEDividem)
{
    for (const QStringList &c : casos("slip")) {
        SCOPED_TRACE(c[1].toStdString());
        const QString codigo = c[1], linha = c[2];
        EXPECT_EQ(ChecaCodigoBoleto(codigo, false), QString());
        EXPECT_EQ(ChecaCodigoBoleto(linha, true), QString());
        EXPECT_EQ(ConverteLinhaDigitavelCodigoBarra(linha), codigo);

        // The factor printed on the slip is the boleto engine's factor of its due date.
        const QDate vencimento = QDate::fromString(c[3], Qt::ISODate);
        EXPECT_EQ(FatorVencimentoNumero(DateTime::fromQDate(vencimento)), c[4].toInt());

        // Bar code and line give the same columns.
        Registro porCodigo, porLinha;
        EXPECT_EQ(DivideCodigoBoleto(codigo, LeiauteCodigo, porCodigo), QString());
        EXPECT_EQ(DivideCodigoBoleto(linha, LeiauteLinha, porLinha), QString());
        EXPECT_EQ(porCodigo.campos, porLinha.campos);
        EXPECT_EQ(porCodigo.Valor("CODIGO_BANCO").toString(), codigo.left(3));
        EXPECT_EQ(porCodigo.Valor("FATOR_VENCIMENTO").toDouble(), c[4].toInt());
        EXPECT_DOUBLE_EQ(porCodigo.Valor("VALOR_DOCUMENTO").toDouble(), c[5].toLongLong() / 100.0);
        EXPECT_EQ(porCodigo.Valor("CAMPO_LIVRE").toString(), codigo.right(25));
    }
}

TEST(CodigoBarrasBoleto, DigitosErradosEComprimentos)
{
    const QString codigo = casos("slip")[0][1], linha = casos("slip")[0][2];
    const QString codigoErrado = S("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!");
    const QString linhaErrada = S("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!");
    struct Caso { QString texto; bool linha; QString mensagem; };
    const Caso tabela[] = {
        {codigo.left(4) + u'9' + codigo.mid(5), false, codigoErrado},            // general digit
        {codigo.left(30) + u'9' + codigo.mid(31), false, codigoErrado},          // free field changed
        {codigo.left(43), false, codigoErrado},                                  // one short: no length message
        {codigo + u'0', false, S("Atenção! Quantidade de dígitos do Código de Barra Incorreta!")},
        {linha.left(9) + u'0' + linha.mid(10), true, linhaErrada},              // first field digit (4 → 0)
        {linha.left(31) + u'0' + linha.mid(32), true, linhaErrada},             // third field digit
        {linha + u'0', true, S("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!")},
        {linha.left(46), true, linhaErrada},
        {codigo, true, linhaErrada},
        // Positions 33-47 have no field digit of their own: the general digit of
        // the bar code the line stands for refuses a mistyped digit there.
        {linha.left(46) + u'7', true, linhaErrada},                              // last digit of the value
        {linha.left(32) + u'9' + linha.mid(33), true, linhaErrada},             // general digit
        {linha.left(34) + u'9' + linha.mid(35), true, linhaErrada},             // due-date factor
        // A letter or a blank anywhere is refused with the page's message.
        {codigo.left(20) + u'A' + codigo.mid(21), false, codigoErrado},
        {codigo.left(43) + u' ', false, codigoErrado},
        {linha.left(10) + u'A' + linha.mid(11), true, linhaErrada},
        {linha.left(40) + u' ' + linha.mid(41), true, linhaErrada},
    };
    for (const Caso &c : tabela) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(ChecaCodigoBoleto(c.texto, c.linha), c.mensagem);
    }
}

TEST(CodigoBarrasBoleto, DivisaoPelasPecasConfiguradas)
{
    // Two pieces of a text column are joined; of a number column, through "0.##".
    Registro r;
    r.campos["NOSSO_NUMERO"] = S("antigo");
    r.campos["VALOR"] = 9.0;
    EXPECT_EQ(DivideCodigoBoleto(S("123456000125"),
                                 {{"NOSSO_NUMERO", "Nosso número", 1, 3}, {"NOSSO_NUMERO", "Nosso número", 4, 3},
                                  {"VALOR", "Valor", 7, 5}, {"VALOR", "Valor", 12, 1}},
                                 r),
              QString());
    EXPECT_EQ(r.Valor("NOSSO_NUMERO").toString(), S("123456"));
    EXPECT_DOUBLE_EQ(r.Valor("VALOR").toDouble(), 125);

    Registro v;
    EXPECT_EQ(DivideCodigoBoleto(S("0000012345"), {{"VALOR_DOCUMENTO", "Valor", 1, 10}}, v), QString());
    EXPECT_DOUBLE_EQ(v.Valor("VALOR_DOCUMENTO").toDouble(), 123.45);

    // A layout reaching 44 and a 43-character code: both numbers named, record untouched.
    Registro curto;
    curto.campos["CODIGO_BANCO"] = S("341");
    EXPECT_EQ(DivideCodigoBoleto(QString(43, u'1'), LeiauteCodigo, curto),
              S("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse "
                "banco!\rExistem campos parametrizados que vão até a posição 44 e o código de barras informado "
                "possui apenas 43 posições."));
    EXPECT_EQ(curto.Valor("CODIGO_BANCO").toString(), S("341"));
    // Exactly as long as the layout: accepted. No pieces: nothing changes.
    EXPECT_EQ(DivideCodigoBoleto(QString(44, u'1'), LeiauteCodigo, curto), QString());
    Registro semPecas;
    EXPECT_EQ(DivideCodigoBoleto(casos("slip")[0][2], {}, semPecas), QString());
    EXPECT_TRUE(semPecas.campos.empty());

    // A value that is no number: the columns stay emptied and the error goes up.
    Registro invalido;
    invalido.campos["CODIGO_BANCO"] = S("999");
    EXPECT_THROW(DivideCodigoBoleto(S("001ABCDEFGHIJ"), {{"CODIGO_BANCO", "Banco", 1, 3}, {"VALOR_DOCUMENTO", "Valor", 4, 10}},
                                    invalido),
                 EConvertError);
    EXPECT_TRUE(invalido.Nulo("VALOR_DOCUMENTO"));

    // The grid's texts: blank for an empty text column, "0" for a null number,
    // quotes kept as they are.
    Registro g;
    g.campos["NOSSO_NUMERO"] = S("");
    g.campos["CAMPO_LIVRE"] = S("O'Brien");
    g.campos["VALOR_DOCUMENTO"] = 123.45;
    EXPECT_EQ(TextoCampoGrade(g, S("NOSSO_NUMERO")), S(" "));
    EXPECT_EQ(TextoCampoGrade(g, S("AGENCIA")), S(" "));
    EXPECT_EQ(TextoCampoGrade(g, S("FATOR_VENCIMENTO")), S("0"));
    EXPECT_EQ(TextoCampoGrade(g, S("VALOR_DOCUMENTO")), S("123,45"));
    EXPECT_EQ(TextoCampoGrade(g, S("CAMPO_LIVRE")), S("O'Brien"));
}

// The demo's Itaú slip type: bank, the whole code, wallet and our number from
// the bar code; the whole line from the line; the bills' type has no pieces.
class PecasConfiguradas : public testsupport::DataBaseTest {};

TEST_F(PecasConfiguradas, DivideOBoletoItauPelasLinhasDoTipo)
{
    const QString codigo = casos("slip")[1][1], linha = casos("slip")[1][2];
    const std::vector<PecaLeiaute> pecas = PecasDoTipoCodBar(68801, 0);
    ASSERT_EQ(pecas.size(), 4u);
    EXPECT_EQ(PosicaoMaxima(pecas), 44);
    Registro r;
    EXPECT_EQ(DivideCodigoBoleto(codigo, pecas, r), QString());
    EXPECT_EQ(r.Valor("CODIGO_COMPENSACAO").toString(), S("341"));
    EXPECT_EQ(r.Valor("CODIGO_BARRA_BOLETO").toString(), codigo);
    EXPECT_EQ(r.Valor("CARTEIRA").toString(), S("157"));
    EXPECT_EQ(r.Valor("NOSSO_NUMERO").toString(), S("00123456"));

    const std::vector<PecaLeiaute> daLinha = PecasDoTipoCodBar(68801, 1);
    ASSERT_EQ(daLinha.size(), 1u);
    EXPECT_EQ(DivideCodigoBoleto(linha.left(46), daLinha, r),
              MensagemCodigoInsuficiente(47, 46));
    EXPECT_EQ(DivideCodigoBoleto(linha, daLinha, r), QString());
    EXPECT_EQ(r.Valor("LINHA_DIGITAVEL_BOLETO").toString(), linha);

    EXPECT_TRUE(PecasDoTipoCodBar(68802, 0).empty());
    EXPECT_TRUE(PecasDoTipoCodBar(68801, 2).empty());
}

TEST(CodigoBarrasArrecadacao, ContasReaisDecompostas)
{
    const QDate emissao(2026, 12, 1);
    for (const QStringList &c : casos("bill")) {
        SCOPED_TRACE(c[1].toStdString());
        EXPECT_EQ(ModuloArrecadacao(c[1]), c[3].toInt());
        TCodBarFEBRABAN r;
        EXPECT_EQ(PreencheCodBarFEBRABAN(c[1], emissao, r), QString());
        EXPECT_EQ(r.codigoBarra, c[1]);
        EXPECT_EQ(r.Linha(), c[2]);
        EXPECT_DOUBLE_EQ(r.Valor, c[5].toLongLong() / 100.0);
        EXPECT_EQ(r.DataVencimento, QDate::fromString(c[4], Qt::ISODate));
        EXPECT_EQ(CodigoBarraPossuiVencimento(c[1], emissao), !c[4].isEmpty());
        // Typed as four blocks, each passes and they give back the bar code.
        const QString b[4] = {c[2].mid(0, 12), c[2].mid(12, 12), c[2].mid(24, 12), c[2].mid(36, 12)};
        for (const QString &bloco : b)
            EXPECT_EQ(ChecaBlocoLinhaArrecadacao(bloco, b[0]).falha, ChecagemBloco::Nenhuma);
        EXPECT_EQ(CodigoDosBlocosArrecadacao(b[0], b[1], b[2], b[3]), c[1]);
    }
}

TEST(CodigoBarrasArrecadacao, DigitosDatasEBlocos)
{
    const auto contas = casos("bill");
    const QString mod10 = contas[0][1], mod11 = contas[1][1], segmento6 = contas[2][1];
    TCodBarFEBRABAN r;
    const QString digitoErrado = S("Atenção! Dígito Verificador não confere!");
    // The general digit, with the modulo of the third digit.
    EXPECT_EQ(PreencheCodBarFEBRABAN(mod10.left(3) + u'9' + mod10.mid(4), {}, r), digitoErrado);
    EXPECT_TRUE(r.codigoBarra.isEmpty());
    EXPECT_EQ(PreencheCodBarFEBRABAN(mod11.left(3) + u'0' + mod11.mid(4), {}, r), digitoErrado);
    EXPECT_EQ(PreencheCodBarFEBRABAN(mod10 + u'1', {}, r),
              S("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
    // 43 characters: no length message, the digit decides.
    EXPECT_EQ(PreencheCodBarFEBRABAN(mod10.left(43), {}, r), digitoErrado);

    // Due date: segment 6 reads from position 24; a date before the issue is no date.
    EXPECT_EQ(VencimentoCodigoArrecadacao(segmento6, {}), QDate(2027, 1, 15));
    EXPECT_EQ(VencimentoCodigoArrecadacao(mod10, QDate(2026, 12, 28)), QDate(2026, 12, 28));
    EXPECT_FALSE(VencimentoCodigoArrecadacao(mod10, QDate(2026, 12, 29)).isValid());
    EXPECT_FALSE(CodigoBarraPossuiVencimento(mod10.left(43), {}));
    // Value positions that are no number: value 0, no message.
    const QString semValor = mod10.left(4) + S("ABCDEFGHIJK") + mod10.mid(15);
    TCodBarFEBRABAN v;
    PreencheCodBarFEBRABAN(semValor, {}, v);
    EXPECT_EQ(v.Valor, 0);

    // Blocks typed by hand.
    const QString linha = contas[0][2];
    const QString b1 = linha.left(12), b2 = linha.mid(12, 12);
    EXPECT_EQ(ChecaBlocoLinhaArrecadacao(b2.left(11), b1).falha, ChecagemBloco::Tamanho);
    EXPECT_TRUE(ChecaBlocoLinhaArrecadacao(b2.left(11), b1).aviso);
    EXPECT_EQ(ChecaBlocoLinhaArrecadacao(b2, QString()).falha, ChecagemBloco::Bloco1);
    const ChecagemBloco errado = ChecaBlocoLinhaArrecadacao(b2.left(11) + u'9', b1);
    EXPECT_EQ(errado.falha, ChecagemBloco::Digito);
    EXPECT_EQ(errado.mensagem, S("Atenção! Dígito Verificardo não confere!"));
    EXPECT_FALSE(errado.aviso);
    // A block checked with block 1's modulo: modulo 11 digits differ from modulo 10 ones.
    EXPECT_EQ(ChecaBlocoLinhaArrecadacao(contas[1][2].mid(12, 12), contas[1][2].left(12)).falha, ChecagemBloco::Nenhuma);
    EXPECT_EQ(ChecaBlocoLinhaArrecadacao(contas[1][2].mid(12, 12), b1).falha, ChecagemBloco::Digito);
    EXPECT_EQ(CodigoDosBlocosArrecadacao(b1, b2, linha.mid(24, 12), linha.mid(36, 11)), QString());
}

} // namespace
