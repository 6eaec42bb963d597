#pragma once

#include "host_api/MensagensHospedeiro.h"
#include "host_api/RegistroDados.h"

// The host's boleto dataset of the matrix-printed boletos
// (ex_impressao_boleto_menqarv, ex_imprime_boletos_nota_saida_*): one row per
// boleto, in print order, with the columns the forms read
// (numero_primeiro_boleto on the first row, sequencial_titulo_receber,
// NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, MORA, MORA_DIARIA,
// VALOR_DESCONTO, DATA_DESCONTO, VALOR_MINIMO_BOLETO, TAXA_ADICIONAL, CNPJ,
// NOME_CGC_CLIENTE, RAZAO_SOCIAL, CNPJ_CLIENTE, ENDERECO, BAIRRO, CEP, CIDADE,
// UF, CODIGO_CLIENTE_REPRESENTANTE, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,
// observacao_especie). The library opens it when it is closed and walks it
// once; the dataset is left past its last row.
class TDataSetBoleto : public MensagensHospedeiro
{
public:
    virtual bool Active() const = 0;
    virtual void Open() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual RegistroDados Registro() const = 0;
};
