#pragma once

#include "foundation/Extenso.h"
#include "foundation/QueryHospedeira.h"
#include "host_api/TF_Faturamento.h"
#include "platform/matrix/MatrixPrinter.h"

// The host's invoicing window as the tests stand for it: its queries on the
// test's database, a TExtenso with the default words, a printer to a folder.
class JanelaFaturamentoTeste : public TF_Faturamento
{
public:
    JanelaFaturamentoTeste(Database &base, const MatrixDestination &destino)
        : duplicata_(base), observacao_(base), impressora_(destino)
    {
    }
    TQueryHospedeiro &Q_Duplicata() override { return duplicata_; }
    TQueryHospedeiro &Q_Observacao() override { return observacao_; }
    QString SQLBaseDuplicata() const override { return base; }
    QString SQLDuplicataAlternativa() const override { return alternativa; }
    double QuantidadeRomaneio() override { return quantidadeRomaneio; }
    QString ValorPorExtenso(double valor) override { return extenso_.GetExtenso(valor); }
    MatrixPrinter &Impressora() override { return impressora_; }
    EscpMatrixPrinter &Escp() { return impressora_; }

    // The host's duplicata statement up to its open WHERE clause.
    QString base = QStringLiteral(
        "SELECT nf.nota_saida, nf.data_emissao, tr.valor AS valor, tr.numero_titulo, tr.data_vencimento,\n"
        "       c.razao_social, c.endereco || ', ' || c.numero AS endereco, c.cidade AS descricao, c.uf, c.cep,\n"
        "       c.cgc, c.inscricao_estadual, tr.sequencial_titulo_receber\n"
        "  FROM kavro_mat.nota_saida nf\n"
        "  JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida\n"
        "  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber\n"
        "  JOIN kavro_fin.cliente c ON c.codigo_cliente = tr.codigo_cliente\n"
        " WHERE tr.situacao_duplicata IS NOT NULL");
    QString alternativa;
    double quantidadeRomaneio = 0;

private:
    QueryHospedeira duplicata_, observacao_;
    TExtenso extenso_;
    EscpMatrixPrinter impressora_;
};
