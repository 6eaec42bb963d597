// The rules of an invoice's tax lines: the checks of an other-tax line in
// their order with their messages, and the tax value from base and rate.
#include "purchases/invoices/TributacaoEntradaRegras.h"

#include <gtest/gtest.h>

using namespace TributacaoEntradaRegras;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

TEST(TributacaoEntradaRegras, ChecagensDoOutroImpostoEmOrdem)
{
    struct Caso {
        FatosOutroImposto f;
        const char *mensagem; // none: accepted
        Icone icone;
        const char *retencao; // ID_TIPO_RETENCAO_IRRF written ("null" cleared, nullptr untouched)
    };
    const Variant id(91401.0);
    const Caso casos[] = {
        // Two faults give the first.
        {{false, true, false, std::nullopt, false}, "Tipo imposto inválido !", Icone::Erro, nullptr},
        {{true, true, false, std::nullopt, false},
         "Atenção! É obrigatório informar o Código de Retenção. Por favor verifique.", Icone::Aviso, nullptr},
        {{true, false, true, std::nullopt, true},
         "Atenção! Este tipo de retenção não é permitido para este imposto! Verifique o cadastro de Tipo Imposto!",
         Icone::Aviso, nullptr},
        {{true, false, false, std::nullopt, false}, "É obrigatório informar a Natureza de Operação! Por favor Verifique!",
         Icone::Aviso, "null"},
        {{true, true, true, id, false}, "É obrigatório informar a Natureza de Operação! Por favor Verifique!",
         Icone::Aviso, "91401"},
        {{true, true, true, id, true}, nullptr, Icone::Erro, "91401"},
        {{true, false, false, std::nullopt, true}, nullptr, Icone::Erro, "null"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(n++);
        const ResultadoOutroImposto r = VerificaOutroImposto(c.f);
        if (c.mensagem) {
            ASSERT_TRUE(r.Recusa);
            EXPECT_EQ(r.Recusa->Mensagem, S(c.mensagem));
            EXPECT_EQ(r.Recusa->Tipo, c.icone);
        } else {
            EXPECT_FALSE(r.Recusa);
        }
        if (!c.retencao)
            EXPECT_FALSE(r.IdTipoRetencao);
        else if (qstrcmp(c.retencao, "null") == 0)
            EXPECT_TRUE(r.IdTipoRetencao && r.IdTipoRetencao->isNull());
        else
            EXPECT_EQ(r.IdTipoRetencao.value_or(Variant()).toString(), S(c.retencao));
    }
}

// Leaving the base box rounds to cents for values of any size; leaving the
// rate box keeps the plain product.
TEST(TributacaoEntradaRegras, ImpostoPelaBaseArredondaPelaAliquotaNao)
{
    EXPECT_DOUBLE_EQ(ImpostoPelaBase(1.5, 1234.50), 18.52);
    EXPECT_DOUBLE_EQ(ImpostoPelaBase(1.5, 250000.00), 3750.00);
    EXPECT_DOUBLE_EQ(ImpostoPelaBase(1.5, 123456789.01), 1851851.84);
    EXPECT_DOUBLE_EQ(ImpostoPelaAliquota(1.5, 1234.50), 1.5 / 100 * 1234.50);
    EXPECT_NE(ImpostoPelaAliquota(1.5, 1234.50), 18.52);
}

} // namespace
