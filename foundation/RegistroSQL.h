#pragma once

// The insert, modify and delete statements of a record, built from one list
// of the columns it writes, so the three always agree: a column added to the
// list is inserted and modified, and no statement can forget it. Every table
// a window writes through cached updates describes itself once as a
// TabelaGravada and takes its statements from ComandosDaTabela.
//
//     const TabelaGravada Dias{"KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO",
//                              {"ID_PARAMETROS_DIAS_FIXOS_VECTO"},
//                              {{"CODIGO_EMPRESA"}, {"DIA_VECTO"}}};
//     ComandosDaTabela(Dias).Aplica(Upd);
//
// gives
//     INSERT INTO KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO
//            (ID_PARAMETROS_DIAS_FIXOS_VECTO,
//             CODIGO_EMPRESA,
//             DIA_VECTO)
//     VALUES (:ID_PARAMETROS_DIAS_FIXOS_VECTO,
//             :CODIGO_EMPRESA,
//             :DIA_VECTO)
//     UPDATE KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO
//        SET CODIGO_EMPRESA = :CODIGO_EMPRESA,
//            DIA_VECTO = :DIA_VECTO
//      WHERE ID_PARAMETROS_DIAS_FIXOS_VECTO = :OLD_ID_PARAMETROS_DIAS_FIXOS_VECTO
//     DELETE FROM KAVRO_FIN.PARAMETROS_DIAS_FIXOS_VECTO
//      WHERE ID_PARAMETROS_DIAS_FIXOS_VECTO = :OLD_ID_PARAMETROS_DIAS_FIXOS_VECTO
//
// Values are always binds (or a fixed expression of the code), never text
// typed by the user.

#include <QString>

#include <vector>

class UpdateSQL;

// A column that the insert and the modify write, with the expression that
// gives its value (none: the bind of the same name, ":COLUNA").
struct ColunaGravada {
    const char *Coluna;
    const char *Expressao = nullptr;
    // The modify's own expression, where a change stores the value otherwise
    // than a new record does (none: the same as the insert's).
    const char *ExpressaoAlteracao = nullptr;
    // Written once, by the insert: the modify never changes it.
    bool SoInclusao = false;
};

// A table as its record's statements write it.
struct TabelaGravada {
    const char *Tabela;
    // The key: the insert writes it first; the modify and the delete find the
    // row by its value as read (":OLD_COLUNA"). A key column that is also in
    // Colunas is one the user may change: the modify writes it too.
    std::vector<const char *> Chave;
    // The written columns, in the order the statements list them.
    std::vector<ColunaGravada> Colunas;
    // A tag written after the statement's verb ("/*PRG #4086*/"), or none.
    const char *Marca = nullptr;
    // The dataset's field that holds a single key's value, where it differs
    // from the key column (a list that shows the key again as "CHAVE"): the
    // insert binds ":CHAVE", the modify and the delete ":OLD_CHAVE".
    const char *CampoChave = nullptr;
};

struct ComandosRegistro {
    QString Insere, Altera, Exclui;
    // Sets the three statements of a query's update object.
    void Aplica(UpdateSQL &Upd) const;
};

ComandosRegistro ComandosDaTabela(const TabelaGravada &Tabela);
