// The CNAB 240 layouts of Banco do Brasil, Bradesco, Real, Santander and HSBC
// over the demo database: each demo batch written as its hand-laid file, and
// every validation finding of each layout.

#include "RemessaBancoTeste.h"

#include "payments/remittance/U_GeraPagamentoEletronicoBrasil.h"

namespace teste_remessa {

INSTANTIATE_TEST_SUITE_P(Bancos, LotesDemo,
                         ::testing::Values(LoteDemo{"Brasil", &LeiauteBrasil, "2101", "brasil_lote_2101.REM",
                                                    leitor::Banco::Febraban}),
                         [](const auto &info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    Bancos, Achados,
    ::testing::Values(LoteComAchados{
        "Brasil", &LeiauteBrasil, "2102",
        {
            u"6021: Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"_qs,
            u"6022: Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"_qs,
            u"6023: Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"_qs,
            u"6024: Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"_qs,
            u"6025: Título já está liquidado!"_qs,
            u"6026: Modalidade de pagamento inválida ou não preenchida!"_qs,
            u"6027: Modalidade de pagamento 41 não é aceita neste leiaute!"_qs,
            u"6028: \"Tipo de Serviço\" inválido ou não preenchido!"_qs,
        }}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace teste_remessa
