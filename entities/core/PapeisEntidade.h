#pragma once

// The roles an entity may hold (KAVRO_VEN.TIPO_ENTIDADE by code; there is no
// code 8), the query that shows each one held, and the copy of the entity's
// data that the entity save makes into the role rows.

#include "platform/types/DateTime.h"

#include <QString>

#include <vector>

class Query;

enum class PapelEntidade { Cliente, Representante, Fornecedor, Transportadora, Pecuarista, Assessor, Funcionario,
                           Cooperado, Terceiro };

// The entity transfer record: the role windows copy it into their role rows.
struct TEntidade {
    int ID = 0;
    int CodigoEntidade = 0;
    QString Aprovacao;
    QString TipoPessoa;
    QString CGC;
    QString IE;
    QString Nome;
    DateTime DataNascimento; // 0: none
    QString Fantasia;
    QString CEP;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CaixaPostal;
    QString EMail;
    QString Fone;
    QString FAX;
    QString Obs;
    QString Celular;
    DateTime DataValidade;
};

// A column of a role row and the entity value it takes: a bind of the
// record (":NOME" ...) or an expression of those.
struct ColunaCopiada {
    const char *Coluna;
    const char *Valor;
};

struct TPapelEntidade {
    PapelEntidade Papel;
    int Codigo;                  // CODIGO_TIPO_ENTIDADE
    const char *ColunaSetup;     // its column in the type-id row (Q_Parametro_Setup)
    const char *Legenda;
    const char *NomeConsulta;    // the entity window's query of the role
    const char *Consulta;        // its rows of the entity (:ID_ENTIDADE, and :ID_TIPO_ENTIDADE for the relationship roles)
    // The copy into the role rows (none: the role keeps its own data).
    const char *Tabela = nullptr;
    const char *Filtro = nullptr; // more of the WHERE, after the entity
    std::vector<ColunaCopiada> Copia;
};

// The nine roles, in the order of the type-id row.
const std::vector<TPapelEntidade> &PapeisEntidade();
const TPapelEntidade &DadosPapel(PapelEntidade Papel);

// The UPDATE of a role's rows of the entity with the record's values.
QString ComandoCopiaPapel(const TPapelEntidade &Papel);
// Sets the statement's binds (":ID_ENTIDADE", ":NOME" ...) from the record.
void LigaEntidade(Query &Comando, const TEntidade &Entidade);

// The entity's role link of a role type (KAVRO_VEN.RELACIONAMENTO_ENTIDADE):
// inserted, with the next key of its sequence, when the entity has none.
void GaranteRelacionamentoEntidade(int IdEntidade, int IdTipoEntidade);
