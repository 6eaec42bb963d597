// The field maps of the boleto-registration requests: one demo row of a
// titles query through each map, against objects written by hand.
#include "boleto/plugboleto/MapeamentoPlugBoleto.h"

#include "testsupport/DataBaseTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A row as the receivable boleto window's query gives it; the columns named
// like service fields (the country) come under that alias. No phone,
// number, species, fine code or date, protest code.
const QString SqlLinha = QStringLiteral(R"(SELECT 'ÁGUA Ácida água' AS LOCAL_PAGAMENTO,
       '13579' AS CONTA_CORRENTE_DEFAULT,
       '2' AS DIGITO_CONTA_CORRENTE_DEFAULT,
       CAST(69 AS numeric(10)) AS ID_ESPECIE_COBRANCA,
       CAST(341 AS numeric(4)) AS CODIGO_BANCO,
       '12.345.678/0001-90' AS CNPJ_CLIENTE,
       'contas@mercadocentral.com.br' AS EMAIL_FINANCEIRO,
       'Centro' AS BAIRRO,
       '13010-100' AS CEP,
       'São Paulo, SP' AS CIDADE,
       'Sala 2 – 10% € ç \u0041' AS COMPLEMENTO_CEDENTE,
       'Rua São João' AS ENDERECO,
       'Brasil' AS "SacadoEnderecoPais",
       'SP' AS UF,
       'Mercado Central Ltda' AS NOME_CLIENTE,
       DATE '2024-02-20' AS DATA_EMISSAO,
       DATE '2024-03-05' AS DATA_VENCIMENTO,
       '00000000123' AS NUMERO_TITULO_BANCO,
       '7001-1' AS NUMERO_TITULO,
       CAST(1234.5 AS numeric(15,2)) AS VALOR,
       'N' AS ACEITE_COBRANCA,
       CAST(NULL AS date) AS DATA_DESCONTO,
       CAST(12.75 AS numeric(15,2)) AS DESCONTO,
       CAST(2 AS numeric(9,4)) AS MULTA,
       CAST(5 AS numeric(3)) AS DIAS_PROTESTO,
       CAST(2 AS integer) AS TIPO_IMPRESSAO_PLUGBOLETO)");

// The inclusion object of that row, field by field in the service's order.
const QString ObjetoInclusao = QStringLiteral(
    R"({"TituloLocalPagamento":"AGUA Acida água",)"
    R"("CedenteContaNumero":"13579",)"
    R"("CedenteContaNumeroDV":"2",)"
    R"("CedenteConvenioNumero":"69",)"
    R"("CedenteContaCodigoBanco":"341",)"
    R"("SacadoCPFCNPJ":"12.345.678/0001-90",)"
    R"("SacadoEmail":"contas@mercadocentral.com.br",)"
    R"("SacadoEnderecoNumero":"",)"
    R"("SacadoEnderecoBairro":"Centro",)"
    R"("SacadoEnderecoCep":"13010-100",)"
    R"("SacadoEnderecoCidade":"São Paulo, SP",)"
    R"("SacadoEnderecoComplemento":"Sala 2 – 10% € ç \\u0041",)"
    R"("SacadoEnderecoLogradouro":"Rua São João",)"
    R"("SacadoEnderecoPais":"Brasil",)"
    R"("SacadoEnderecoUf":"SP",)"
    R"("SacadoNome":"Mercado Central Ltda",)"
    R"("SacadoTelefone":"",)"
    R"("SacadoCelular":"",)"
    R"("TituloDataEmissao":"20/02/2024",)"
    R"("TituloDataVencimento":"05/03/2024",)"
    R"("TituloNossoNumero":"00000000123",)"
    R"("TituloNumeroDocumento":"7001-1",)"
    R"("TituloValor":"1.234,50",)"
    R"("TituloAceite":"N",)"
    R"("TituloDocEspecie":"",)"
    R"("TituloCodDesconto":"",)"
    R"("TituloDataDesconto":"",)"
    R"("TituloValorDescontoTaxa":"12,75",)"
    R"("TituloCodDesconto2":"",)"
    R"("TituloDataDesconto2":"",)"
    R"("TituloValorDescontoTaxa2":"",)"
    R"("TituloCodigoJuros":"",)"
    R"("TituloDataJuros":"",)"
    R"("TituloValorJuros":"",)"
    R"("TituloCodigoMulta":"",)"
    R"("TituloDataMulta":"",)"
    R"("TituloValorMultaTaxa":"2",)"
    R"("TituloCodProtesto":"",)"
    R"("TituloPrazoProtesto":"5",)"
    R"("TituloCodBaixaDevolucao":"",)"
    R"("TituloPrazoBaixa":"",)"
    R"("TituloSacadorAvalista":"",)"
    R"("TituloSacadorAvalistaEndereco":"",)"
    R"("TituloSacadorAvalistaCidade":"",)"
    R"("TituloSacadorAvalistaCEP":"",)"
    R"("TituloSacadorAvalistaUF":"",)"
    R"("TituloInscricaoSacadorAvalista":"",)"
    R"("TituloEmissaoBoleto":"",)"
    R"("TituloCategoria":"",)"
    R"("TituloPostagemBoleto":"",)"
    R"("TituloCodEmissaoBloqueto":"",)"
    R"("TituloOutrosAcrescimos":"",)"
    R"("TituloInformacoesAdicionais":"",)"
    R"("TituloInstrucoes":"",)"
    R"("TituloParcela":"",)"
    R"("TituloVariacaoCarteira":"",)"
    R"("TituloCodigoReferencia":"",)"
    R"("TituloTipoCobranca":""})");

// The maps are global lists, so the fixture builds them before every test. Each test then feeds
// them a row made of literals in a SELECT, which makes the expected JSON independent of the stored
// data.
class MapeamentoTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the queries opened by Linha need its database.
        DataBaseTest::SetUp();
        CriaListasMapeamento();
    }

    // Returns the query open on its first row, which is the row LinhaParaJSON converts. The caller
    // keeps it alive during the conversion and frees it afterwards.
    std::unique_ptr<Query> Linha(const QString &sql)
    {
        auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
        q->SQL->SetText(sql);
        q->Open();
        return q;
    }
};

} // namespace

TEST_F(MapeamentoTest, TheFiveListsHaveTheServicesFieldsInOrder)
{
    // Stops the test here, because every following line goes through the lists.
    ASSERT_NE(ListaMapeamentoBoleto, nullptr);
    EXPECT_EQ(ListaMapeamentoBoleto->Count(), 58);
    EXPECT_EQ(ListaMapeamentoImpressao->Count(), 1);
    EXPECT_EQ(ListaMapeamentoCedente->Count(), 11);
    EXPECT_EQ(ListaMapeamentoConta->Count(), 10);
    EXPECT_EQ(ListaMapeamentoConvenio->Count(), 15);
    // Indexes count from zero: 22 is the twenty-third field, the one sent as TituloValor. The
    // position matters because the JSON follows the order of the list.
    EXPECT_EQ(ListaMapeamentoBoleto->Strings(22), QStringLiteral("VALOR"));
    EXPECT_EQ(ListaMapeamentoBoleto->Objects(22)->TipoDoCampoJSON(), tpMoney);
    // The capital D in the middle belongs to the stored text and is compared exactly.
    EXPECT_EQ(ListaMapeamentoConvenio->Strings(9), QStringLiteral("ConvenioDensidaDeRemessa"));
    EXPECT_EQ(ListaMapeamentoConvenio->Objects(9)->TipoDoCampoJSON(), tpInteger);
    // This entry carries only one of the two names, so its API column name has to be empty, not a
    // copy of the first.
    EXPECT_TRUE(ListaMapeamentoConvenio->Objects(9)->NomeColunaAPI().isEmpty());

    // Released at unload and built again on demand.
    LiberaListasMapeamento();
    // The pointer must be null after the release; one left on freed memory could not be told from
    // a live list.
    EXPECT_EQ(ListaMapeamentoBoleto, nullptr);
    CriaListasMapeamento();
    // The rebuilt list has 58 entries again, not twice as many.
    EXPECT_EQ(ListaMapeamentoBoleto->Count(), 58);
}

TEST_F(MapeamentoTest, ADemoRowGivesTheInclusionObject)
{
    auto linha = Linha(SqlLinha);
    // The caller owns the returned object. In this row the capital accented letters of the payment
    // place lose their accents while the small ones keep them, 1234.5 becomes "1.234,50", 12.75
    // becomes "12,75", the numeric 2 of the fine stays "2", and dates are written day/month/year.
    std::unique_ptr<TJSONObject> objeto(LinhaParaJSON(*linha, *ListaMapeamentoBoleto, VarianteMapeamento::Inclusao));
    // The row has far fewer columns than the map. An absent column, like the null discount date,
    // still gives its key, with an empty text.
    EXPECT_EQ(objeto->length(), 58);
    // Comparing the whole text checks the order of the keys along with their values.
    EXPECT_EQ(objeto->toString(), ObjetoInclusao);
}

TEST_F(MapeamentoTest, PrintVariantAndMissingColumns)
{
    auto linha = Linha(SqlLinha);
    // The print map has a single field, and its integer is written as a bare number, without
    // quotes.
    std::unique_ptr<TJSONObject> impressao(LinhaParaJSON(*linha, *ListaMapeamentoImpressao, VarianteMapeamento::Impressao));
    EXPECT_EQ(impressao->toString(), QStringLiteral(R"({"TipoImpressao":2})"));

    // A row with no mapped column at all: the print type falls back to 0 instead of being left
    // out.
    auto vazia = Linha(QStringLiteral("SELECT 1 AS OUTRA"));
    std::unique_ptr<TJSONObject> semTipo(LinhaParaJSON(*vazia, *ListaMapeamentoImpressao, VarianteMapeamento::Impressao));
    EXPECT_EQ(semTipo->toString(), QStringLiteral(R"({"TipoImpressao":0})"));

    // Each kind on a row without its column, and on a row with one.
    TListaMapeamento lista;
    lista.AddObject("N", new TDeDadosParaJSON("N", "numerico", tpNumeric));
    lista.AddObject("I", new TDeDadosParaJSON("I", "inteiro", tpNumeric));
    lista.AddObject("B", new TDeDadosParaJSON("B", "logico", tpBoolean));
    lista.AddObject("D", new TDeDadosParaJSON("D", "data", tpDate));
    lista.AddObject("H", new TDeDadosParaJSON("H", "momento", tpDateTime));
    lista.AddObject("V", new TDeDadosParaJSON("V", "dinheiro", tpMoney));
    // Absent columns give a default that depends on the kind: 0 for numbers and money, false for a
    // boolean, null for dates.
    std::unique_ptr<TJSONObject> semColunas(LinhaParaJSON(*vazia, lista, VarianteMapeamento::Inclusao));
    EXPECT_EQ(semColunas->toString(),
              QStringLiteral(R"({"numerico":0,"inteiro":0,"logico":false,"data":null,"momento":null,"dinheiro":0})"));
    // The print variant leaves money out altogether, so the key is missing even though the
    // inclusion variant would write 0. The row with a value below shows the same.
    std::unique_ptr<TJSONObject> semColunasImpressao(LinhaParaJSON(*vazia, lista, VarianteMapeamento::Impressao));
    EXPECT_FALSE(semColunasImpressao->has(QStringLiteral("dinheiro")));

    // One column for each entry of the list. The milliseconds are there because the two variants
    // write them differently.
    auto tipos = Linha(QStringLiteral(
        "SELECT CAST(1234.5 AS numeric(15,2)) AS N, 7 AS I, true AS B, DATE '2024-03-05' AS D, "
        "TIMESTAMP '2024-03-05 14:07:09.123' AS H, CAST(1234.5 AS numeric(15,2)) AS V"));
    // The numeric(15,2) column becomes the text "1234,5", with a decimal comma and no padding,
    // while the integer column stays the number 7. Money alone gets the thousands point and two
    // fixed decimals, "1.234,50".
    std::unique_ptr<TJSONObject> inclusao(LinhaParaJSON(*tipos, lista, VarianteMapeamento::Inclusao));
    EXPECT_EQ(inclusao->toString(), QStringLiteral(R"({"numerico":"1234,5","inteiro":7,"logico":true,)"
                                                   R"("data":"05-03-2024","momento":"05-03-2024T14:07:09.123",)"
                                                   R"("dinheiro":"1.234,50"})"));
    // The same row for printing: the numeric is now "1234.50", with a point and two decimals, and
    // the milliseconds follow a colon, 09:123 instead of 09.123.
    std::unique_ptr<TJSONObject> impressaoTipos(LinhaParaJSON(*tipos, lista, VarianteMapeamento::Impressao));
    EXPECT_EQ(impressaoTipos->toString(), QStringLiteral(R"({"numerico":"1234.50","inteiro":7,"logico":true,)"
                                                         R"("data":"05-03-2024","momento":"05-03-2024T14:07:09:123"})"));

    // A money column without a value cannot be sent: the conversion stops.
    auto semValor = Linha(QStringLiteral("SELECT CAST(NULL AS numeric(15,2)) AS VALOR"));
    // A null differs from an absent column: the latter gives 0 or an empty text, the former stops
    // the conversion. The delete frees the object in case one is returned, so a failing test does
    // not leak it.
    EXPECT_THROW(delete LinhaParaJSON(*semValor, *ListaMapeamentoBoleto, VarianteMapeamento::Inclusao), EConvertError);
}
