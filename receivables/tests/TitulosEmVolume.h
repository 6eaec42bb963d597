#pragma once

// The receivable titles of the list's and the settlement's benchmarks, as
// statements that make `n` of them: the benchmarks make 50,000 (or the size
// they are given), the test of the title values the first few thousand, which
// hold every combination of the benchmarks' patterns. Their keys (titles,
// inconsistencies, boletos, invoices, relations) are Primeira + 1 onwards, a
// range of their own far above every key the demo's data uses.

#include <string>

namespace titulos_em_volume {

inline constexpr int Primeira = 90000000;

// Titles of two companies and two customers, of every origin and approval
// state, a fifth settled; every 11th with an inconsistency, every 3rd with a
// boleto, every 4th related to an outgoing invoice. The server's day is
// 17/12/2026 10:00.
inline std::string DaLista(int n)
{
    const std::string ate = std::to_string(n), base = std::to_string(Primeira);
    return R"(
            UPDATE kavro.relogio_servidor SET deslocamento = TIMESTAMP '2026-12-17 10:00:00'
                - date_trunc('second', clock_timestamp() AT TIME ZONE 'America/Sao_Paulo');
            INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
                codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, manual, codigo_empenho, codigo_indice,
                data_emissao, data_vencimento_original, data_vencimento, valor, data_baixa, valor_recebido,
                codigo_tipo_baixa, situacao_aprovacao, usuario_criacao, data_criacao, codigo_representante,
                sequencial_bordero)
            SELECT )" + base + R"( + g, 1 + g % 2, 1 + g % 2, 6451 + g % 2, 'RB-' || g, 1, (ARRAY['D','P','F','T','A','O'])[1 + g % 6],
                   CASE WHEN g % 6 = 0 THEN 1 ELSE 0 END, '3.5.01', 1, date '2026-10-01' + g % 60,
                   date '2026-11-01' + g % 120, date '2026-11-01' + g % 120, 100 + g * 0.13,
                   CASE WHEN g % 5 = 0 THEN date '2026-12-01' END, CASE WHEN g % 5 = 0 THEN 100 + g * 0.13 ELSE 0 END,
                   CASE WHEN g % 5 = 0 THEN 1 END, (ARRAY[NULL,'P','N','A','R'])[1 + g % 5], 'postgres',
                   timestamp '2026-10-01 08:00' + g * interval '1 minute', 6451, CASE WHEN g % 7 = 0 THEN 6451 END
              FROM generate_series(1, )" + ate + R"() g;
            INSERT INTO kavro_fin.titulo_receb_inconsistencia (id_titulo_receb_inconsistencia, sequencial_titulo_receber, mensagem)
            SELECT )" + base + R"( + g, )" + base + R"( + g, 'Conta sem convênio ' || g FROM generate_series(1, )" + ate + R"(, 11) g;
            INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, nome_arquivo)
            SELECT )" + base + R"( + g, )" + base + R"( + g, 'boleto_' || g || '.pdf' FROM generate_series(1, )" + ate + R"(, 3) g;
            INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, nota_saida, especie, serie)
            SELECT )" + base + R"( + g, 10000 + g, 'NF', '1' FROM generate_series(1, )" + ate + R"(, 4) g;
            INSERT INTO kavro_fin.relacionamento_titulo_receber (id_relacionamento_titulo_receber,
                sequencial_titulo_receber, sequencial_nota_saida)
            SELECT )" + base + R"( + g, )" + base + R"( + g, )" + base + R"( + g FROM generate_series(1, )" + ate + R"(, 4) g;)";
}

// Open titles of one customer (64190) with fine, interest, discount and
// abatement, due over four months (keys `primeira` + 1 onwards).
inline std::string DaLiquidacao(int n, int primeira = Primeira)
{
    const std::string base = std::to_string(primeira);
    return R"(
            INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (64190, 'Cliente do Banco de Provas');
            INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local,
                codigo_cliente, numero_titulo, sequencial_especie_titulo, codigo_empenho, codigo_indice, data_emissao,
                data_vencimento, valor, multa, mora_diaria, desconto, data_desconto, abatimento, codigo_representante)
            SELECT )" + base + R"( + g, 1, 1, 64190, 'LB-' || g, 1, '3.5.01', 1, date '2026-10-01',
                   date '2026-11-01' + g % 120, 100 + g * 0.13, 2, 0.05, 1, date '2026-11-01' + g % 90, g % 3, 6451
              FROM generate_series(1, )" + std::to_string(n) + R"() g)";
}

} // namespace titulos_em_volume
