#include "platform/db/Query.h"
#include "testsupport/DataBaseTest.h"

#include <gtest/gtest.h>

// The own-fleet rule of the freight letters (kavro_fis.subcontratado_frota_propria):
// a subcontracted entity is the companies' own fleet only when it is a
// carrier whose CPF/CNPJ, by its digits, is the CNPJ (or CGC) of a company.

namespace {

class FrotaPropriaTeste : public testsupport::DataBaseTest
{
protected:
    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
};

TEST_F(FrotaPropriaTeste, SoTransportadoraComOCnpjDeUmaEmpresa)
{
    struct Caso {
        const char *nome;
        int entidade;
        int esperado;
    };
    const Caso casos[] = {
        {"a carrier with the CGC of company 3 (demo 844002)", 844002, 1},
        {"a partner carrier (demo 844001)", 844001, 0},
        {"an entity with company 1's CNPJ that is no carrier (7051)", 7051, 0},
        {"a carrier with company 1's CNPJ in digits", 844098, 1},
        {"a carrier without CPF/CNPJ", 844097, 0},
        {"no entity", 0, 0},
    };
    executa(u"INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome, cpf_cnpj) VALUES"
            " (844098, 84498, 'Frota Valtrino', '11222333000181'), (844097, 84497, 'Sem Documento', NULL)"_qs);
    executa(u"INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social) VALUES"
            " (844098, 844098, 'Frota Valtrino'), (844097, 844097, 'Sem Documento')"_qs);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(valor(u"SELECT kavro_fis.subcontratado_frota_propria(%1)"_qs.arg(c.entidade)).toInt(), c.esperado);
    }
    executa(u"DELETE FROM kavro_ven.transportadora WHERE sequencial_transportadora IN (844097, 844098)"_qs);
    executa(u"DELETE FROM kavro_ven.entidade WHERE id_entidade IN (844097, 844098)"_qs);
}

} // namespace
