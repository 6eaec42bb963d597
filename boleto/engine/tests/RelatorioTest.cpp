// The title report of a collection: its heading and the lines each title
// shows only when it holds the value.
#include "tests/AmostrasCobranca.h"

#include <gtest/gtest.h>

namespace
{

using Amostras::Data;

// Both rules are 80 characters wide: this one frames the heading, the dashed one closes each
// title.
const QString Iguais = QString(80, u'=');
const QString Tracos = QString(80, u'-');

// Runs to the end of the longer list, so missing and surplus lines are reported as well. It stops
// at the first difference because one lost line shifts all those after it and would bury the
// cause.
void Comparar(const QStringList &AGerado, const QStringList &AEsperado)
{
    for (qsizetype i = 0; i < std::max(AGerado.size(), AEsperado.size()); ++i) {
        const QString g = i < AGerado.size() ? AGerado[i] : QStringLiteral("(none)");
        const QString e = i < AEsperado.size() ? AEsperado[i] : QStringLiteral("(none)");
        if (g != e) {
            ADD_FAILURE() << "line " << i + 1 << "\n  written:  " << g.toStdString()
                          << "\n  expected: " << e.toStdString();
            return;
        }
    }
}

// Builds the nine heading lines, frame and blank lines included. Tests also pick single lines by
// index, with the layout at 5 and the type of movement at 6, so the order matters.
QStringList Cabecalho(const char *ANome, const char *ANumero, const char *AData, const char *ALayout,
                      const char *AMovimento)
{
    return {Iguais,
            QString(),
            QStringLiteral("Nome do arquivo  : ") + QString::fromUtf8(ANome),
            QStringLiteral("Número do arquivo: ") + QString::fromUtf8(ANumero),
            QStringLiteral("Data do arquivo  : ") + QString::fromUtf8(AData),
            QStringLiteral("Layout do arquivo: ") + QString::fromUtf8(ALayout),
            QStringLiteral("Tipo de movimento: ") + QString::fromUtf8(AMovimento),
            QString(),
            Iguais};
}

TEST(Relatorio, HeadingAloneForACollectionWithoutTitles)
{
    TbolCobranca c;
    // A date that was never set is not left blank: the zero value prints as 30/12/1899, and the
    // number prints as 0.
    Comparar(c.GerarRelatorio(), Cabecalho("", "0", "30/12/1899", "CNAB400", "Retorno"));

    c.NomeArquivo = QStringLiteral("COB27.REM");
    c.NumeroArquivo = 27;
    // A time of day is written after the date when there is one. A date alone, as above, prints
    // without 00:00:00.
    c.DataArquivo = DateTime::fromDateTime(2024, 3, 15, 14, 30, 5);
    c.LayoutArquivo = laCNAB240;
    c.TipoMovimento = tmRemessaTeste;
    Comparar(c.Relatorio(),
             Cabecalho("COB27.REM", "27", "15/03/2024 14:30:05", "CNAB240", "Remessa - Teste"));
    c.LayoutArquivo = laOutro;
    c.TipoMovimento = tmRetornoTeste;
    // Relatorio is read again after the fields change and must show the new values, not a text
    // kept from the previous call.
    EXPECT_EQ(c.Relatorio()[5], QStringLiteral("Layout do arquivo: Outro"));
    EXPECT_EQ(c.Relatorio()[6], QStringLiteral("Tipo de movimento: Retorno - Teste"));
}

TEST(Relatorio, TitleLinesFollowTheValuesTheTitleHolds)
{
    TbolCobranca c;
    // A settled title: credit value from its amounts, discount with its date,
    // interest without one, the nosso-número digit, both persons.
    Amostras::PreencherCobranca(c, u"341", 1);
    c.NomeArquivo = QStringLiteral("COB27.REM");
    c.DataArquivo = Data(15, 3, 2024);
    c.TipoMovimento = tmRemessa;
    // A reference to the title inside the collection, so the changes below reach the report
    // without another Add.
    TbolTitulo &t = c.Titulos[0];
    // Makes the report write the number with its digit, 12345678-0. The second title leaves the
    // flag alone and shows plain 555.
    t.Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    t.TipoOcorrencia = toRetornoLiquidado;
    t.DataCredito = Data(13, 5, 2024);
    t.ValorDespesaCobranca = Currency::fromCents(250);

    // A title of a return with the other conditional lines.
    TbolTitulo r;
    // This type has no text of its own in the report and comes out as "Outra ocorrência não
    // identificada".
    r.TipoOcorrencia = toRetornoLiquidadoParcialmente;
    r.MotivoRejeicaoComando = QStringLiteral("A1");
    r.NossoNumero = QStringLiteral("555");
    r.DataOcorrencia = Data(18, 3, 2024);
    r.DataAbatimento = Data(1, 4, 2024);
    r.ValorDocumento = Currency::fromCents(123456789);
    r.ValorAbatimento = Currency::fromCents(500);
    // No discount date is set, so the report says "Valor desconto" where the first title has
    // "Desconto até" and a value per day. Interest is the reverse: here it has a date and is
    // labelled per day.
    r.ValorDesconto = Currency::fromCents(100);
    r.ValorMoraJuros = Currency::fromCents(7);
    r.DataMoraJuros = Data(2, 4, 2024);
    r.ValorOutrosCreditos = Currency::fromCents(150);
    r.ValorIOF = Currency::fromCents(38);
    r.DataProtesto = Data(10, 4, 2024);
    r.DataBaixa = Data(30, 4, 2024);
    // A number of this type is printed as it stands, without a mask, under the label "Inscrição".
    r.Cedente.TipoInscricao = tiOutro;
    r.Cedente.NumeroCPFCGC = QStringLiteral("123");
    r.Cedente.Nome = QStringLiteral("Outro");
    r.Sacado.TipoInscricao = tiPessoaJuridica;
    r.Sacado.NumeroCPFCGC = QStringLiteral("98765432000110");
    r.Sacado.Nome = QStringLiteral("Padaria");
    // The eight digits are stored without a hyphen, and the report adds it: 20040-010.
    r.Sacado.Endereco.CEP = QStringLiteral("20040010");
    c.Titulos.Add(r);

    // Only the amount.
    TbolTitulo m;
    m.ValorDocumento = Currency::fromCents(1000);
    c.Titulos.Add(m);

    QStringList esperado = Cabecalho("COB27.REM", "27", "15/03/2024", "CNAB400", "Remessa");
    // The credit value is 1.234,56 less the discount of 12,34 and the expense of 2,50, plus
    // interest of 0,41: 1.220,13. The CPF is set from the right in a mask of fourteen places, so
    // its eleven digits leave the first group blank. The instruction is one entry of the list even
    // though it contains a line break.
    esperado << QString() << QStringLiteral("Tipo ocorrência  : O título foi liquidado")
             << QStringLiteral("Seu número       : PED-1001")
             << QStringLiteral("Nosso número     : 12345678-0") << QStringLiteral("Carteira         : 109")
             << QStringLiteral("Número documento : NF1001-1")
             << QStringLiteral("Data documento   : 15/03/2024")
             << QStringLiteral("Data vencimento  : 10/05/2024")
             << QStringLiteral("Data crédito     : 13/05/2024")
             << QStringLiteral("Valor documento  : 1.234,56") << QStringLiteral("Despesa cobrança : 2,50")
             << QStringLiteral("Desconto até     : 30/04/2024") << QStringLiteral("Vr. desconto/dia : 12,34")
             << QStringLiteral("Valor mora/juros : 0,41") << QStringLiteral("Valor do crédito : 1.220,13")
             << QStringLiteral("CEDENTE")
             << QStringLiteral(" Nome / CNPJ     : Comércio São João Ltda / 12.345.678/0001-95")
             << QStringLiteral(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0057 / 12345-7")
             << QStringLiteral(" Código cedente  : 12345-7") << QStringLiteral("SACADO")
             << QStringLiteral(" Nome / CPF      : José da Silva Araújo /    .123.456.789-09")
             << QStringLiteral(
                    " Endereço        : Rua das Acácias 123 Apto 45 Bloco B Torre Sul - Jardim Paulistano "
                    "- São Paulo - SP - 01452-000")
             << QStringLiteral("<INSTRUÇÕES>     :") << QStringLiteral("AB\nCD") << QString() << Tracos;
    // No credit date is held, so neither that date nor a credit value appears. The bank line is
    // missing too, as the title names no bank. One filled address field is enough for the address
    // line, whose separators stay even between empty parts.
    esperado << QString() << QStringLiteral("Tipo ocorrência  : Outra ocorrência não identificada")
             << QStringLiteral("Motivo rejeição  : A1") << QStringLiteral("Nosso número     : 555")
             << QStringLiteral("Data ocorrência  : 18/03/2024")
             << QStringLiteral("Valor documento  : 1.234.567,89")
             << QStringLiteral("Abatimento até   : 01/04/2024") << QStringLiteral("Valor abatimento : 5,00")
             << QStringLiteral("Valor desconto   : 1,00") << QStringLiteral("Juros a partir de: 02/04/2024")
             << QStringLiteral("Valor juros/dia  : 0,07") << QStringLiteral("Outros acréscimos: 1,50")
             << QStringLiteral("Valor IOF        : 0,38") << QStringLiteral("Protestar em     : 10/04/2024")
             << QStringLiteral("Baixar em        : 30/04/2024") << QStringLiteral("CEDENTE")
             << QStringLiteral(" Nome / Inscrição: Outro / 123") << QStringLiteral("SACADO")
             << QStringLiteral(" Nome / CNPJ     : Padaria / 98.765.432/0001-10")
             << QStringLiteral(" Endereço        :    -  -  -  - 20040-010") << QString() << Tracos;
    // Shows the lines that remain for an almost empty title: occurrence, amount and both persons.
    // An empty CPF still prints its bare mask, and without an address there is no address line.
    esperado << QString() << QStringLiteral("Tipo ocorrência  : Registrar o título no banco")
             << QStringLiteral("Valor documento  : 10,00") << QStringLiteral("CEDENTE")
             << QStringLiteral(" Nome / CPF      :  /    .   .   .   -  ") << QStringLiteral("SACADO")
             << QStringLiteral(" Nome / CPF      :  /    .   .   .   -  ") << QString() << Tracos;
    Comparar(c.GerarRelatorio(), esperado);
}

TEST(Relatorio, CreditValueCountsEveryAmountEvenWhenZero)
{
    TbolCobranca c;
    TbolTitulo t;
    t.TipoOcorrencia = toRetornoLiquidado;
    t.DataCredito = Data(19, 3, 2024);
    // 100,00 less 3,00 gives 97,00. The amounts left at zero must neither suppress the line nor
    // alter the result.
    t.ValorDocumento = Currency::fromCents(10000);
    t.ValorOutrasDespesas = Currency::fromCents(300);
    c.Titulos.Add(t);
    // Looks for the complete line anywhere in the report, so the test does not depend on what is
    // printed around it.
    EXPECT_TRUE(c.GerarRelatorio().contains(QStringLiteral("Valor do crédito : 97,00")));
}

} // namespace
