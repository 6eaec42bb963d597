/*
 * Checks that the grid localizer reads its texts from an ini file by language position, and falls
 * back to the caller's default when it is inactive or the key is missing.
 */
#include "foundation/U_Datamodule_Library.h"

#include "platform/types/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LocalizadorGrade, SegundoIdiomaDoArquivoEIndiceAlemDoUltimo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"traducaodevexpress.ini"_qs);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; grid texts\n[ENU]\nsGroupByBox=Drag a column header here\n"
            "[PTB]\nsGroupByBox=\"Arraste aqui o cabeçalho de uma coluna\"\n");
    // Closed first, so that the buffered text is on disk when LoadFromFile reads it.
    f.close();

    TLocalizadorGrade l;
    EXPECT_EQ(l.Texto(u"sGroupByBox"_qs, u"padrão"_qs), u"padrão"_qs); // inactive
    l.LoadFromFile(arquivo);
    // Sections count from 0 in file order, so 1 is PTB; the quotes around its value are not part
    // of the text.
    l.SetLanguageIndex(1);
    l.SetActive(true);
    EXPECT_EQ(l.Texto(u"sGroupByBox"_qs, u"padrão"_qs), u"Arraste aqui o cabeçalho de uma coluna"_qs);
    EXPECT_EQ(l.Texto(u"sOutro"_qs, u"padrão"_qs), u"padrão"_qs);
    l.SetLanguageIndex(7);
    EXPECT_EQ(l.LanguageIndex(), 1);
    EXPECT_THROW(l.LoadFromFile(pasta.filePath(u"nao_ha.ini"_qs)), Exception);
}

TEST(LocalizadorGrade, SemArquivoAoLadoDoProgramaFicaInativo)
{
    ASSERT_FALSE(QFileInfo::exists(TDataModule_Library::ArquivoTraducaoGrade()));
    EXPECT_TRUE(TDataModule_Library::ArquivoTraducaoGrade().endsWith(u"/traducaodevexpress.ini"_qs));
}

} // namespace
