/*
 * Checks the INSERT, UPDATE and DELETE texts that ComandosDaTabela builds from the description of
 * a table. Each case pairs a TabelaGravada with its three expected statements, compared to the
 * last blank and line break, so a change of layout breaks them as surely as a change of meaning.
 */
#include "foundation/RegistroSQL.h"

#include <gtest/gtest.h>

namespace {

struct CasoRegistro {
    const char *nome;
    // Filled in the order table name, key columns, written columns, then optionally a tag placed
    // after the first word of each statement and the field that holds the key's value.
    TabelaGravada tabela;
    const char *insere, *altera, *exclui;
};

TEST(RegistroSQL, StatementsOfARecordFromItsWrittenColumns)
{
    // A written column is a name, its expression for INSERT, its expression for UPDATE and a flag
    // that keeps it out of UPDATE. Without an expression it is written as its own parameter; with
    // just the first, both statements use it, as NOME does. A key column missing from the written
    // ones goes first in the INSERT and stays out of SET. The WHERE clause takes OLD_ parameters,
    // so a key that is itself changed, such as CODIGO, still finds its row.
    const CasoRegistro casos[] = {
        {"key from a sequence: inserted first, never modified, found by its old value",
         {"KAVRO_FIN.DIAS", {"ID_DIA"}, {{"CODIGO_EMPRESA"}, {"DIA_VECTO"}}},
         "INSERT INTO KAVRO_FIN.DIAS\n"
         "       (ID_DIA,\n"
         "        CODIGO_EMPRESA,\n"
         "        DIA_VECTO)\n"
         "VALUES (:ID_DIA,\n"
         "        :CODIGO_EMPRESA,\n"
         "        :DIA_VECTO)",
         "UPDATE KAVRO_FIN.DIAS\n"
         "   SET CODIGO_EMPRESA = :CODIGO_EMPRESA,\n"
         "       DIA_VECTO = :DIA_VECTO\n"
         " WHERE ID_DIA = :OLD_ID_DIA",
         "DELETE FROM KAVRO_FIN.DIAS\n"
         " WHERE ID_DIA = :OLD_ID_DIA"},
        {"a key the user types is written by both, once; a fixed expression and a tag",
         {"KAVRO.CADASTRO", {"CODIGO"}, {{"CODIGO"}, {"NOME", "UPPER(:NOME)"}}, "/*PRG #1*/"},
         "INSERT /*PRG #1*/ INTO KAVRO.CADASTRO\n"
         "       (CODIGO,\n"
         "        NOME)\n"
         "VALUES (:CODIGO,\n"
         "        UPPER(:NOME))",
         "UPDATE /*PRG #1*/ KAVRO.CADASTRO\n"
         "   SET CODIGO = :CODIGO,\n"
         "       NOME = UPPER(:NOME)\n"
         " WHERE CODIGO = :OLD_CODIGO",
         "DELETE /*PRG #1*/ FROM KAVRO.CADASTRO\n"
         " WHERE CODIGO = :OLD_CODIGO"},
        {"a column written once, and a change that stores a value otherwise than a new record",
         {"KAVRO.DOC", {"ID"}, {{"CRIADOR", nullptr, nullptr, true}, {"TAXA", "COALESCE(:TAXA, 0)", ":TAXA"}}},
         "INSERT INTO KAVRO.DOC\n"
         "       (ID,\n"
         "        CRIADOR,\n"
         "        TAXA)\n"
         "VALUES (:ID,\n"
         "        :CRIADOR,\n"
         "        COALESCE(:TAXA, 0))",
         "UPDATE KAVRO.DOC\n"
         "   SET TAXA = :TAXA\n"
         " WHERE ID = :OLD_ID",
         "DELETE FROM KAVRO.DOC\n"
         " WHERE ID = :OLD_ID"},
        {"a key of two columns",
         {"KAVRO.ITEM", {"ID_NOTA", "SEQ"}, {{"VALOR"}}},
         "INSERT INTO KAVRO.ITEM\n"
         "       (ID_NOTA,\n"
         "        SEQ,\n"
         "        VALOR)\n"
         "VALUES (:ID_NOTA,\n"
         "        :SEQ,\n"
         "        :VALOR)",
         "UPDATE KAVRO.ITEM\n"
         "   SET VALOR = :VALOR\n"
         " WHERE ID_NOTA = :OLD_ID_NOTA\n"
         "   AND SEQ = :OLD_SEQ",
         "DELETE FROM KAVRO.ITEM\n"
         " WHERE ID_NOTA = :OLD_ID_NOTA\n"
         "   AND SEQ = :OLD_SEQ"},
        {"the key's value in a field of another name",
         {"KAVRO.TITULO", {"ID_TITULO"}, {{"VALOR"}}, "/*PRG #2*/", "CHAVE"},
         "INSERT /*PRG #2*/ INTO KAVRO.TITULO\n"
         "       (ID_TITULO,\n"
         "        VALOR)\n"
         "VALUES (:CHAVE,\n"
         "        :VALOR)",
         "UPDATE /*PRG #2*/ KAVRO.TITULO\n"
         "   SET VALOR = :VALOR\n"
         " WHERE ID_TITULO = :OLD_CHAVE",
         "DELETE /*PRG #2*/ FROM KAVRO.TITULO\n"
         " WHERE ID_TITULO = :OLD_CHAVE"},
    };
    for (const CasoRegistro &c : casos) {
        // The cases share the same three assertions, so the trace tells which one failed.
        SCOPED_TRACE(c.nome);
        const ComandosRegistro comandos = ComandosDaTabela(c.tabela);
        EXPECT_EQ(comandos.Insere.toStdString(), c.insere);
        EXPECT_EQ(comandos.Altera.toStdString(), c.altera);
        EXPECT_EQ(comandos.Exclui.toStdString(), c.exclui);
    }
}

} // namespace
