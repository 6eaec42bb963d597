// The five boleto forms as tables (line, column, style, text). A column
// marked TerminaAntes is "R - len": the text ends in the column before it.
#include "boleto/matricial/ImpressaoBoletos.h"

using namespace leiaute;

// The table is built once, on the first call, and shared by later callers; the reference stays
// good until the program ends. Each item carries its own line and column, so moving one leaves the
// others in place.
const LeiauteBoleto &LeiauteBoletoMenqarv()
{
    // @MORA_VALOR has to be set in the row before printing: a missing value does not drop the item
    // but prints R$ 0,00. The amount ends in column 71, so 1.234,56 (8 characters) starts in 72 -
    // 8 = 64.
    static const LeiauteBoleto l{"ImprimeBoletoMenqarv", "Boletos", false, 0, 0, false, {
        {2, 2, N, {F("CIDADE")}},
        {2, 62, N, {F("DATA_VENCIMENTO", Data)}},
        {6, 2, N, {F("DATA_EMISSAO", Data)}},
        {6, 14, N, {F("NUMERO_TITULO")}},
        {6, 30, N, {T("DUPL.")}},
        {6, 39, N, {T("N")}},
        TerminaAntes({7, 72, N, {F("VALOR", Figuras)}}),
        {9, 36, N, {F("@MORA_VALOR", Moeda)}},
        {11, 2, N, {T("PROTESTAR APOS 03 DIAS DO VENCIMENTO")}},
        {12, 2, N, {T("NAO EFETUAR DEPOSITOS")}},
        {16, 9, N, {F("NOME_CGC_CLIENTE")}},
        {17, 9, N, {F("ENDERECO"), T(" - "), F("BAIRRO")}},
        {18, 9, N, {F("CEP"), T(" - "), F("CIDADE")}},
    }};
    return l;
}

const LeiauteBoleto &LeiauteBoletoBancoDoBrasil()
{
    // The boleto number is grouped like any Inteiro, so 1500 prints as 1.500. Literals are read as
    // UTF-8, so the accented letter of APÓS counts as one column.
    static const LeiauteBoleto l{"ImprimeBoletosNotaSaidaBancoDoBrasil", "Boletos_Banco_do_Brasil", true, 24, 0, false, {
        {2, 67, B12, {F("DATA_VENCIMENTO", Data)}},
        {5, 2, N, {F("DATA_EMISSAO", Data)}},
        {5, 14, N, {F("NUMERO_TITULO")}},
        {5, 38, N, {T("DM")}},
        {5, 47, N, {T("N")}},
        {5, 51, N, {F("DATA_EMISSAO", Data)}},
        TerminaAntes({6, 81, N, {F("VALOR", Figuras)}}),
        {8, 2, N, {F("@NUMERO_BOLETO", Inteiro)}},
        {9, 2, N, {T("Permanencia por dia: "), F("MORA_DIARIA", Moeda)}},
        {10, 2, N, {T("Apos o vencimento pagar somente no Banco do Brasil.")}},
        {11, 2, N, {T("CNPJ cedente : "), F("CNPJ")}},
        {12, 2, N, {T("PROTESTAR 05 DIAS APÓS O VENCIMENTO")}},
        {15, 6, N, {F("NOME_CGC_CLIENTE")}},
        {16, 6, N, {F("ENDERECO"), T(" - "), F("BAIRRO")}},
        {17, 6, N, {F("CEP"), T(" - "), F("CIDADE")}},
        TerminaAntes({17, 81, N, {F("CODIGO_CLIENTE_REPRESENTANTE")}}),
    }};
    return l;
}

// The fee line depends on @TAXA_ADICIONAL being filled. Without that condition a row with no fee
// would still print its label followed by 0,00.
const LeiauteBoleto &LeiauteBoletoBradesco()
{
    static const LeiauteBoleto l{"ImprimeBoletosNotaSaidaBradesco", "Boletos_Bradesco", true, 24, 0, false, {
        {1, 68, B12, {F("DATA_VENCIMENTO", Data)}},
        {2, 1, N, {F("CIDADE")}},
        {5, 1, N, {F("DATA_EMISSAO", Data)}},
        {5, 13, N, {F("NUMERO_TITULO")}},
        {5, 43, N, {F("DATA_EMISSAO", Data)}},
        TerminaAntes({6, 78, N, {F("VALOR", Figuras)}}),
        {8, 1, N, {F("VALOR_DESCONTO", Moeda)}},
        {8, 23, N, {F("DATA_DESCONTO", Data)}},
        {8, 35, N, {F("MORA_DIARIA", Moeda)}},
        {10, 1, N, {F("@NUMERO_BOLETO", Inteiro)}},
        {11, 1, N, {T("CNPJ cedente: "), F("CNPJ")}},
        {12, 1, N, {T("PROTESTAR 05 DIAS APÓS O VENCIMENTO")}},
        Quando("@TAXA_ADICIONAL", {13, 1, N, {T("Taxa Adicional: "), F("@TAXA_ADICIONAL", Figuras)}}),
        {14, 1, N, {F("OBSERVACAO_ESPECIE")}},
        {15, 5, N, {F("RAZAO_SOCIAL"), T(" - "), F("CNPJ_CLIENTE")}},
        {16, 5, N, {F("ENDERECO"), T(" - "), F("BAIRRO")}},
        {17, 5, N, {F("CEP"), T(" - "), F("CIDADE"), T(" - "), F("UF")}},
        TerminaAntes({17, 78, N, {F("CODIGO_CLIENTE"), T("/"), F("CODIGO_REPRESENTANTE")}}),
    }};
    return l;
}

const LeiauteBoleto &LeiauteBoletoVestrumal()
{
    // The interest text is literal and prints on every boleto, whatever the row's MORA fields
    // hold.
    static const LeiauteBoleto l{"ImprimeBoletosNotaSaidaVestrumal", "Boletos_Vestrumal", true, 32, 8, true, {
        {3, 62, B12, {F("DATA_VENCIMENTO", Data)}},
        {7, 1, N, {F("DATA_EMISSAO", Data)}},
        {7, 13, N, {F("NUMERO_TITULO")}},
        {7, 44, C17, {F("DATA_EMISSAO", Data)}},
        TerminaAntes({9, 70, N, {F("VALOR", Figuras)}}),
        {12, 1, C12, {T("APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA")}},
        {13, 1, C12, {T("DE 5% AO MES")}},
        Pedaco(1, 55, {15, 1, C20, {F("@NOTA_FISCAL")}}),
        Pedaco(56, 111, {16, 1, C20, {F("@NOTA_FISCAL")}}),
        {21, 3, C20, {F("RAZAO_SOCIAL"), T(" - "), F("CNPJ_CLIENTE")}},
        {22, 3, C20, {F("ENDERECO"), T(" - "), F("BAIRRO")}},
        {23, 3, C20, {F("CEP"), T(" - "), F("CIDADE"), T(" - "), F("UF")}},
    }};
    return l;
}

const LeiauteBoleto &LeiauteBoletoReal()
{
    // The amount ends in column 77: 1.234,56 starts in 70, and 15.000,00, one character longer, in
    // 69.
    static const LeiauteBoleto l{"ImprimeBoletosNotaSaidaReal", "Boletos_Real", true, 24, 0, true, {
        {2, 1, N, {F("CIDADE")}},
        {2, 68, B12, {F("DATA_VENCIMENTO", Data)}},
        {6, 1, N, {F("DATA_EMISSAO", Data)}},
        {6, 13, N, {F("NUMERO_TITULO")}},
        {6, 47, N, {F("DATA_EMISSAO", Data)}},
        TerminaAntes({7, 78, N, {F("VALOR", Figuras)}}),
        {9, 1, N, {T("APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%")}},
        {10, 1, N, {T("AO MES")}},
        Pedaco(1, 55, {12, 1, C20, {F("@NOTA_FISCAL")}}),
        Pedaco(56, 111, {13, 1, C20, {F("@NOTA_FISCAL")}}),
        {15, 5, C20, {F("RAZAO_SOCIAL"), T(" - "), F("CNPJ_CLIENTE")}},
        {16, 5, C20, {F("ENDERECO"), T(" - "), F("BAIRRO")}},
        {17, 5, C20, {F("CEP"), T(" - "), F("CIDADE"), T(" - "), F("UF")}},
    }};
    return l;
}
